#include "ShotPageModel.h"

#include "ShotRules.h"
#include "StoryboardFrame.h"

#include <QHash>

namespace halvo::pages {

namespace {
using TextField = std::string Shot::*;

const QHash<QString, TextField> &textFields()
{
    static const QHash<QString, TextField> fields = {
        {QStringLiteral("code"), &Shot::code},
        {QStringLiteral("title"), &Shot::title},
        {QStringLiteral("description"), &Shot::description},
        {QStringLiteral("framing"), &Shot::framing},
        {QStringLiteral("movement"), &Shot::movement},
        {QStringLiteral("soundDescription"), &Shot::soundDescription},
    };
    return fields;
}
} // namespace

ShotPageModel::ShotPageModel(QObject *parent)
    : RecordPageModel(parent),
      m_takes(new KeyedRowsModel({"id", "label", "resultText", "resultKind", "notes", "starsText", "retained", "route"},
                                 this)),
      m_announcer(this,
                  {"missing", "shotId", "code", "title", "description", "framing", "movement", "soundDescription",
                   "soundMode", "parameters", "parameterSummary", "imageKey", "hasStoryboard", "strokes", "cancelled",
                   "sectionLine", "takeCountText", "actRoute", "cancelShotText"})
{
    connect(this, &RecordPageModel::changed, this, &ShotPageModel::libraryShown);
}

void ShotPageModel::libraryShown()
{
    refreshTakes();
    m_announcer.update();
}

QString ShotPageModel::text(TextField field) const
{
    const Shot *shot = findShot();
    return shot ? QString::fromStdString(shot->*field) : QString();
}

int ShotPageModel::soundMode() const
{
    const Shot *shot = findShot();
    return int(shot ? shot->soundMode : SoundMode::sync);
}

QVariantMap ShotPageModel::parameters() const
{
    const Shot *shot = findShot();
    return shot ? parametersMap(shot->parameters) : QVariantMap();
}

QString ShotPageModel::parameterSummaryText() const
{
    const Shot *shot = findShot();
    return shot ? parameterSummary(shot->parameters) : QString();
}

QString ShotPageModel::imageKey() const
{
    const Shot *shot = findShot();
    return shot && shot->imageKey ? QString::fromStdString(*shot->imageKey) : QString();
}

bool ShotPageModel::hasStoryboard() const
{
    const Shot *shot = findShot();
    return shot && (shot->imageKey || !shot->strokes.empty());
}

QVariant ShotPageModel::strokes() const
{
    const Shot *shot = findShot();
    return QVariant::fromValue(StrokeList{shot ? shot->strokes : std::vector<Stroke>()});
}

bool ShotPageModel::cancelled() const
{
    const Shot *shot = findShot();
    return shot && shot->cancelled;
}

QString ShotPageModel::sectionLine() const { return tr2("Shot plan · ", "分镜计划 · ") + code(); }

QString ShotPageModel::takeCountText() const
{
    const Shot *shot = findShot();
    return QString::number(shot ? shot->takes.size() : 0);
}

std::vector<QVariantMap> ShotPageModel::takeRows(const Shot *shot) const
{
    std::vector<QVariantMap> rows;
    if (!shot)
        return rows;
    for (const HalvoTake &take : shot->takes) {
        const QString result = take.result == TakeResult::good ? QStringLiteral("Good")
            : take.result == TakeResult::ng                    ? QStringLiteral("NG")
                                                               : tr2("Pending", "待定");
        rows.push_back(
            {{QStringLiteral("id"), idText(take.id)},
             {QStringLiteral("label"), takeNumberText(take.number)},
             {QStringLiteral("resultText"), result},
             {QStringLiteral("resultKind"), take.result == TakeResult::good ? 1 : 0},
             {QStringLiteral("notes"),
              take.notes.empty() ? tr2("No on-set notes", "还没有现场笔记") : QString::fromStdString(take.notes)},
             {QStringLiteral("starsText"),
              take.stars >= 1 ? QString::number(take.stars) + QStringLiteral(" ★") : QString()},
             {QStringLiteral("retained"), take.conflictKey.has_value()},
             {QStringLiteral("route"), takeRoute(ids().project(), ids().act(), ids().shot(), take.id)}});
    }
    return rows;
}

void ShotPageModel::refreshTakes()
{
    const Shot *shot = findShot();
    const SharedList<HalvoTake> takes = shot ? shot->takes : SharedList<HalvoTake>();
    if (m_takesShown && m_takesEnglish == english() && m_shownTakes == takes)
        return;
    m_shownTakes = takes;
    m_takesShown = true;
    m_takesEnglish = english();
    m_takes->setRows(takeRows(shot));
}

void ShotPageModel::write(const std::function<void()> &call)
{
    m_announcer.write([&] {
        if (store())
            call();
    });
    written();
}

void ShotPageModel::editShot(const std::function<void(Shot &)> &change)
{
    write([&] { store()->updateShot(ids().project(), ids().act(), ids().shot(), change); });
}

void ShotPageModel::edit(const QString &field, const QString &value)
{
    const auto found = textFields().constFind(field);
    if (found == textFields().cend())
        return;
    const TextField member = *found;
    const std::string text = value.toStdString();
    if (const Shot *shot = findShot(); shot && shot->*member == text) {
        written();
        return;
    }
    editShot([&](Shot &shot) { shot.*member = text; });
}

void ShotPageModel::setSoundMode(int mode)
{
    if (mode < 0 || mode >= int(allSoundModes.size()))
        return;
    editShot([&](Shot &shot) { shot.soundMode = allSoundModes[std::size_t(mode)]; });
}

void ShotPageModel::editParameters(const QVariantMap &parameters)
{
    const Parameters values = parametersFrom(parameters);
    editShot([&](Shot &shot) { shot.parameters = values; });
}

void ShotPageModel::finishParameters(const QVariantMap &parameters)
{
    RecordPageModel::recordDefaults(findShot() != nullptr, parametersFrom(parameters));
}

} // namespace halvo::pages
