#include "ActPageModel.h"

#include "DateText.h"
#include "PageKit.h"
#include "ShotKit.h"
#include "ShotRules.h"
#include "StoryboardFrame.h"

namespace halvo::pages {

namespace {
const QStringList shotKeys = {
    QStringLiteral("code"),         QStringLiteral("title"),         QStringLiteral("description"),
    QStringLiteral("takesText"),    QStringLiteral("starsText"),     QStringLiteral("status"),
    QStringLiteral("statusText"),   QStringLiteral("priorityLabel"), QStringLiteral("priorityName"),
    QStringLiteral("scheduleText"), QStringLiteral("imageKey"),      QStringLiteral("hasStrokes"),
    QStringLiteral("strokes"),      QStringLiteral("cancelled"),     QStringLiteral("firstShot"),
    QStringLiteral("lastShot"),     QStringLiteral("cancelText"),    QStringLiteral("spokenCode"),
    QStringLiteral("imageSource"),  QStringLiteral("enlargeName")};
}

ActPageModel::ActPageModel(QObject *parent) : StorePageModel(parent), m_shots(shotKeys), m_blank(this) { }

void ActPageModel::setRouteKey(const QString &key)
{
    if (key == m_routeKey)
        return;
    m_routeKey = key;
    const RouteIds ids = RouteIds::parse(key);
    m_project = ids.project();
    m_act = ids.act();
    Q_EMIT routeKeyChanged();
    notify();
}

std::optional<Act> ActPageModel::act() const { return store() ? store()->act(m_project, m_act) : std::nullopt; }

bool ActPageModel::missing() const { return !act(); }

QString ActPageModel::title() const
{
    const auto a = act();
    return a ? QString::fromStdString(a->title) : QString();
}

int ActPageModel::completed() const
{
    const auto a = act();
    return a ? static_cast<int>(a->completedCount()) : 0;
}

int ActPageModel::active() const
{
    const auto a = act();
    return a ? static_cast<int>(a->activeCount()) : 0;
}

QString ActPageModel::progressText() const
{
    return QStringLiteral("%1 / %2").arg(completed()).arg(active()) + pick(" 镜已完成", " shots complete");
}

QVariantMap ActPageModel::shotRow(const Shot &shot, const Act &act, const QString &enlarge) const
{
    const QString status = shot.cancelled ? QStringLiteral("cancelled")
        : shot.complete()                 ? QStringLiteral("complete")
                                          : QStringLiteral("toShoot");
    const QString statusText = shot.cancelled ? pick("已取消", "Cancelled")
        : shot.complete()                     ? pick("已完成", "Complete")
                                              : pick("待拍", "To shoot");
    const QString description = QString::fromStdString(shot.description);
    const QString code = QString::fromStdString(shot.code);
    const QString imageKey = QString::fromStdString(shot.imageKey.value_or(std::string()));
    return {
        {QStringLiteral("id"), idText(shot.id)},
        {QStringLiteral("code"), code},
        {QStringLiteral("spokenCode"), pick("镜号 ", "Shot ") + code},
        {QStringLiteral("title"), QString::fromStdString(shot.title)},
        {QStringLiteral("description"),
         description.isEmpty() ? pick("添加画面与动作说明", "Add image & action notes") : description},
        {QStringLiteral("takesText"), QString::number(shot.takes.size()) + QStringLiteral(" Take")},
        {QStringLiteral("starsText"),
         shot.maxStars() > 0 ? QString::number(shot.maxStars()) + QStringLiteral(" ★") : QString()},
        {QStringLiteral("status"), status},
        {QStringLiteral("statusText"), statusText},
        {QStringLiteral("priorityLabel"), priorityLabel(shot.priority(), english())},
        {QStringLiteral("priorityName"), priorityName(shot.priority(), english())},
        {QStringLiteral("scheduleText"),
         shot.scheduledAt ? dateText(shot.scheduledAt->toDateTime(), english()) : QString()},
        {QStringLiteral("imageKey"), imageKey},
        {QStringLiteral("imageSource"), PageKit::mediaSource(imageKey)},
        {QStringLiteral("enlargeName"), enlarge + QStringLiteral(" · ") + code},
        {QStringLiteral("hasStrokes"), !shot.strokes.empty()},
        {QStringLiteral("strokes"), shot.strokes.empty() ? QVariant() : QVariant::fromValue(StrokeList{shot.strokes})},
        {QStringLiteral("cancelled"), shot.cancelled},
        {QStringLiteral("firstShot"), act.shots.front().id == shot.id},
        {QStringLiteral("lastShot"), act.shots.back().id == shot.id},
        {QStringLiteral("cancelText"),
         shot.cancelled ? pick("恢复镜头", "Restore shot")
                        : pick("取消拍摄（保留记录）", "Cancel shot (keep records)")},
    };
}

void ActPageModel::refresh()
{
    std::vector<QVariantMap> rows;
    if (const auto a = act()) {
        const QString enlarge = ShotKit::storyboardTexts(english() ? QStringLiteral("en") : QStringLiteral("zh"))
                                    .value("enlarge")
                                    .toString();
        for (const Shot &s : a->shots)
            rows.push_back(shotRow(s, *a, enlarge));
    }
    m_shots.apply(rows);
    refreshCards(rows);
}

void ActPageModel::refreshCards(const std::vector<QVariantMap> &rows)
{
    QHash<QString, ShotCard *> kept;
    std::vector<ShotCard *> order;
    bool moved = rows.size() != m_order.size();
    for (const QVariantMap &row : rows) {
        const QString id = row.value(QStringLiteral("id")).toString();
        ShotCard *card = m_cards.take(id);
        if (!card)
            card = new ShotCard(this);
        card->setRow(row);
        kept.insert(id, card);
        moved = moved || m_order[order.size()] != card;
        order.push_back(card);
    }
    m_order = std::move(order);
    std::swap(m_cards, kept);
    if (moved) {
        ++m_cardRevision;
        Q_EMIT cardsChanged();
    }
    for (ShotCard *gone : std::as_const(kept))
        gone->deleteLater(); // after the bindings above let go of it
}

ShotCard *ActPageModel::card(int index)
{
    return index >= 0 && index < static_cast<int>(m_order.size()) ? m_order[static_cast<std::size_t>(index)] : &m_blank;
}

void ActPageModel::setTitle(const QString &text)
{
    if (!store() || text == title())
        return;
    const std::string value = text.toStdString();
    store()->updateAct(m_project, m_act, [&](Act &a) { a.title = value; });
    if (title() != text)
        Q_EMIT changed(); // refused: the field shows the stored name again
}

void ActPageModel::navigateToShot(const Uuid &shotID)
{
    if (store() && store()->shot(m_project, m_act, shotID))
        Q_EMIT navigate(shotRoute(m_project, m_act, shotID));
}

void ActPageModel::addShot()
{
    if (!store() || !store()->acceptCreation(HalvoCreationAction::in(HalvoCreationAction::Kind::shot, m_act)))
        return;
    navigateToShot(store()->addShot(m_project, m_act, std::nullopt));
}

void ActPageModel::insertAfter(const QString &shotID)
{
    const auto anchor = parseId(shotID);
    if (!store() || !anchor
        || !store()->acceptCreation(HalvoCreationAction::in(HalvoCreationAction::Kind::shot, m_act)))
        return;
    navigateToShot(store()->addShot(m_project, m_act, *anchor));
}

void ActPageModel::newTake(const QString &shotID)
{
    const auto shot = parseId(shotID);
    if (!store() || !shot || !store()->acceptCreation(HalvoCreationAction::in(HalvoCreationAction::Kind::take, *shot)))
        return;
    const Uuid take = store()->addTake(m_project, m_act, *shot);
    if (store()->take(m_project, m_act, *shot, take))
        Q_EMIT navigate(takeRoute(m_project, m_act, *shot, take));
}

void ActPageModel::move(const QString &shotID, int step)
{
    if (const auto shot = parseId(shotID); store() && shot)
        store()->moveShot(m_project, m_act, *shot, step);
}

void ActPageModel::toggleCancelled(const QString &shotID)
{
    if (const auto shot = parseId(shotID); store() && shot)
        store()->updateShot(m_project, m_act, *shot, [](Shot &s) { s.cancelled = !s.cancelled; });
}

void ActPageModel::open(const QString &shotID)
{
    if (const auto shot = parseId(shotID))
        Q_EMIT navigate(shotRoute(m_project, m_act, *shot));
}

bool ActPageModel::drop(const QString &text, const QString &targetShotID)
{
    const auto dragged = parseId(text);
    const auto target = parseId(targetShotID);
    const auto a = act();
    if (!store() || !dragged || !target || !a || *dragged == *target)
        return false;
    const bool inAct = std::any_of(a->shots.begin(), a->shots.end(), [&](const Shot &s) { return s.id == *dragged; });
    if (!inAct)
        return false;
    store()->moveShotBefore(m_project, m_act, *dragged, *target);
    return true;
}

QVariantMap ActPageModel::texts() const
{
    return {
        {QStringLiteral("section"), pick("分镜工作台", "Storyboard desk")},
        {QStringLiteral("subtitle"),
         pick("按拍摄顺序编排，随时插镜与调整。", "Arrange the sequence. Insert or move a shot at any time.")},
        {QStringLiteral("actActions"), pick("幕操作", "Act actions")},
        {QStringLiteral("deleteAct"), pick("删除这一幕…", "Delete this act…")},
        {QStringLiteral("addShot"), pick("新增分镜", "Add shot")},
        {QStringLiteral("actName"), pick("幕名称", "Act name")},
        {QStringLiteral("sequence"), pick("拍摄顺序", "Shot sequence")},
        {QStringLiteral("dragHint"), pick("拖动可排序", "Drag to reorder")},
        {QStringLiteral("boardView"), pick("分镜视图", "Storyboard view")},
        {QStringLiteral("list"), pick("清单", "List")},
        {QStringLiteral("grid"), pick("网格", "Grid")},
        {QStringLiteral("emptyTitle"), pick("为这一幕添加第一镜", "Add the first shot")},
        {QStringLiteral("emptyText"),
         pick("先记录画面与动作，再决定拍摄时间。", "Start with the image and action, then schedule the shoot.")},
        {QStringLiteral("note"),
         pick("镜号在调整顺序后保持不变。图片可点击放大。",
              "Reordering keeps shot codes unchanged. Click an image to enlarge.")},
        {QStringLiteral("editShot"), pick("编辑分镜", "Edit shot")},
        {QStringLiteral("newTake"), pick("新 Take", "New take")},
        {QStringLiteral("shotActions"), pick("镜头操作", "Shot actions")},
        {QStringLiteral("moveUp"), pick("上移", "Move up")},
        {QStringLiteral("moveDown"), pick("下移", "Move down")},
        {QStringLiteral("insertAfter"), pick("在后面插镜", "Insert shot after")},
        {QStringLiteral("deleteShot"), pick("删除分镜…", "Delete shot…")},
    };
}

} // namespace halvo::pages
