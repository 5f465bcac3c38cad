#include "TakePageModel.h"

#include "ShotOrder.h"
#include "ShotRules.h"
#include "StoryboardFrame.h"

#include <QHash>

#include <algorithm>

namespace halvo::pages {

namespace {

QString numberOrDash(const std::optional<std::int64_t> &number)
{
    return number ? QString::number(*number) : QStringLiteral("—");
}
} // namespace

TakePageModel::TakePageModel(QObject *parent)
    : RecordPageModel(parent),
      m_announcer(this, {"missing",        "takeId",           "numberText",        "result",       "stars",
                         "notes",          "cameraFile",       "mixerFile",         "soundMode",    "showsCamera",
                         "showsMixer",     "namesRetained",    "cameraCaption",     "soundCaption", "retainedVersion",
                         "parameters",     "parameterSummary", "shotCancelled",     "shotRoute",    "nextShotRoute",
                         "shotImageKey",   "shotStrokes",      "shotHasStoryboard", "shotCode",     "shotTitle",
                         "shotDescription"})
{
    connect(this, &RecordPageModel::changed, this, [this] { m_announcer.update(); });
}

const HalvoTake *TakePageModel::findTake() const
{
    const Shot *shot = ids().count >= 4 ? findShot() : nullptr;
    if (!shot)
        return nullptr;
    const auto found = std::find_if(shot->takes.begin(), shot->takes.end(),
                                    [&](const HalvoTake &t) { return t.id == ids().take(); });
    return found == shot->takes.end() ? nullptr : &*found;
}

QString TakePageModel::text(std::string HalvoTake::*field) const
{
    const HalvoTake *take = findTake();
    return take ? QString::fromStdString(take->*field) : QString();
}

QString TakePageModel::numberText() const
{
    const HalvoTake *take = findTake();
    return take ? takeNumberText(take->number) : QString();
}

int TakePageModel::result() const
{
    const HalvoTake *take = findTake();
    return int(take ? take->result : TakeResult::pending);
}

int TakePageModel::stars() const
{
    const HalvoTake *take = findTake();
    return take ? int(take->stars) : 0;
}

int TakePageModel::soundMode() const
{
    const HalvoTake *take = findTake();
    return int(take ? take->soundMode : SoundMode::sync);
}

bool TakePageModel::namesRetained() const
{
    const HalvoTake *take = findTake();
    return take
        && ((take->soundMode == SoundMode::roomTone && !take->cameraFile.empty())
            || (take->soundMode == SoundMode::mos && !take->mixerFile.empty()));
}

QString TakePageModel::cameraCaption() const
{
    const HalvoTake *take = findTake();
    return tr2("Camera take ", "相机 Take ") + numberOrDash(take ? take->cameraNumber : std::nullopt)
        + tr2(" · One camera per line", " · 多机位分行填写");
}

QString TakePageModel::soundCaption() const
{
    const HalvoTake *take = findTake();
    return tr2("Sound take ", "声音 Take ") + numberOrDash(take ? take->soundNumber : std::nullopt);
}

bool TakePageModel::retainedVersion() const
{
    const HalvoTake *take = findTake();
    return take && take->conflictKey;
}

QVariantMap TakePageModel::parameters() const
{
    const HalvoTake *take = findTake();
    return take ? parametersMap(take->parameters) : QVariantMap();
}

QString TakePageModel::parameterSummaryText() const
{
    const HalvoTake *take = findTake();
    return take ? parameterSummary(take->parameters) : QString();
}

bool TakePageModel::shotCancelled() const
{
    const Shot *shot = findShot();
    return shot && shot->cancelled;
}

QString TakePageModel::nextShotRoute() const
{
    const std::optional<OrderedShot> next = nextActiveShot(findProject(), ids().shot());
    return next ? shotRoute(ids().project(), next->act, next->shot->id) : QString();
}

QString TakePageModel::shotImageKey() const
{
    const Shot *shot = findShot();
    return shot && shot->imageKey ? QString::fromStdString(*shot->imageKey) : QString();
}

QVariant TakePageModel::shotStrokes() const
{
    const Shot *shot = findShot();
    return QVariant::fromValue(StrokeList{shot ? shot->strokes : std::vector<Stroke>()});
}

bool TakePageModel::shotHasStoryboard() const
{
    const Shot *shot = findShot();
    return shot && (shot->imageKey || !shot->strokes.empty());
}

QString TakePageModel::shotCode() const
{
    const Shot *shot = findShot();
    return shot ? QString::fromStdString(shot->code) : QString();
}

QString TakePageModel::shotTitle() const
{
    const Shot *shot = findShot();
    return shot ? QString::fromStdString(shot->title) : QString();
}

QString TakePageModel::shotDescription() const
{
    const Shot *shot = findShot();
    return shot ? QString::fromStdString(shot->description) : QString();
}

} // namespace halvo::pages
