#include "ShotPlanningModel.h"

#include "ShotRules.h"
#include "model/Schedule.h"

#include <algorithm>

namespace halvo::pages {

ShotPlanningModel::ShotPlanningModel(QObject *parent)
    : RecordPageModel(parent), m_actions(new KeyedRowsModel({"id", "caption", "text", "first", "last"}, this))
{
    connect(this, &RecordPageModel::changed, this, &ShotPlanningModel::refreshActions);
}

int ShotPlanningModel::priority() const
{
    const Shot *shot = findShot();
    return int(shot ? shot->priority() : ShotPriority::normal);
}

QVariantList ShotPlanningModel::priorityOptions() const
{
    QVariantList options;
    for (std::size_t i = 0; i < allShotPriorities.size(); ++i) {
        const ShotPriority p = allShotPriorities[i];
        options.append(QVariantMap{{QStringLiteral("value"), int(i)},
                                   {QStringLiteral("title"), pages::priorityLabel(p, english())}});
    }
    return options;
}

QString ShotPlanningModel::priorityLabel() const
{
    return pages::priorityLabel(allShotPriorities[std::size_t(priority())], english());
}

QString ShotPlanningModel::priorityAccessible() const
{
    return priorityName(allShotPriorities[std::size_t(priority())], english());
}

bool ShotPlanningModel::ordered() const
{
    const Shot *shot = findShot();
    return shot && shot->shootingOrder;
}

QString ShotPlanningModel::orderText() const
{
    const Shot *shot = findShot();
    return QString::number(shot && shot->shootingOrder ? *shot->shootingOrder : 1);
}

QString ShotPlanningModel::orderSummary() const
{
    return ordered() ? tr2("Shooting order ", "拍摄顺序 ") + orderText() : tr2("Unsequenced", "未定序");
}

bool ShotPlanningModel::duplicateOrder() const
{
    const Shot *shot = findShot();
    const Project *project = findProject();
    return shot && shot->shootingOrder && project
        && ShotSchedule::duplicateOrders(*project).count(*shot->shootingOrder) > 0;
}

QStringList ShotPlanningModel::actionLines() const
{
    QStringList lines;
    const Shot *shot = findShot();
    const std::vector<ShotAction> list = shot ? shot->actions() : std::vector<ShotAction>();
    for (std::size_t i = 0; i < list.size(); ++i)
        lines.append(QString::number(i + 1) + QStringLiteral(". ") + QString::fromStdString(list[i].description));
    return lines;
}

void ShotPlanningModel::refreshActions()
{
    std::vector<QVariantMap> rows;
    const Shot *shot = findShot();
    const std::vector<ShotAction> list = shot ? shot->actions() : std::vector<ShotAction>();
    for (std::size_t i = 0; i < list.size(); ++i)
        rows.push_back(
            {{QStringLiteral("id"), idText(list[i].id)},
             {QStringLiteral("caption"), QString::number(i + 1) + QStringLiteral(". ") + tr2("Action", "动作")},
             {QStringLiteral("text"), QString::fromStdString(list[i].description)},
             {QStringLiteral("first"), i == 0},
             {QStringLiteral("last"), i + 1 == list.size()}});
    m_actions->setRows(std::move(rows));
}

void ShotPlanningModel::editShot(bool checkpoint, const std::function<void(Shot &)> &change)
{
    if (store()) {
        if (checkpoint)
            store()->checkpoint();
        store()->updateShot(ids().project(), ids().act(), ids().shot(), change);
    }
    written();
}

void ShotPlanningModel::changeActions(const std::function<void(std::vector<ShotAction> &)> &change)
{
    if (store())
        store()->changeActions(ids().project(), ids().act(), ids().shot(), change);
    written();
}

void ShotPlanningModel::choosePriority(int index)
{
    if (index < 0 || index >= int(allShotPriorities.size()))
        return;
    const ShotPriority chosen = allShotPriorities[std::size_t(index)];
    editShot(true, [&](Shot &shot) {
        shot.priorityValue = chosen == ShotPriority::normal ? std::nullopt : std::optional(chosen);
    });
}

void ShotPlanningModel::setOrdered(bool on)
{
    editShot(true, [&](Shot &shot) { shot.shootingOrder = on ? std::optional<std::int64_t>(1) : std::nullopt; });
}

void ShotPlanningModel::commitOrder(const QString &text)
{
    const std::optional<std::int64_t> value = parseWholeNumber(text);
    if (!value) {
        written();
        return;
    }
    editShot(true, [&](Shot &shot) { shot.shootingOrder = std::max<std::int64_t>(*value, 1); });
}

void ShotPlanningModel::setActionText(const QString &actionId, const QString &text)
{
    const std::optional<Uuid> id = parseId(actionId);
    const std::string value = text.toStdString();
    editShot(false, [&](Shot &shot) {
        std::vector<ShotAction> list = shot.actions();
        for (ShotAction &action : list) {
            if (id && action.id == *id)
                action.description = value;
        }
        shot.setActions(std::move(list));
    });
}

void ShotPlanningModel::move(std::vector<ShotAction> &actions, const Uuid &id, int offset)
{
    const auto found = std::find_if(actions.begin(), actions.end(), [&](const ShotAction &a) { return a.id == id; });
    if (found == actions.end())
        return;
    const auto target = std::ptrdiff_t(found - actions.begin()) + offset;
    if (target >= 0 && target < std::ptrdiff_t(actions.size()))
        std::swap(*found, actions[std::size_t(target)]);
}

void ShotPlanningModel::moveAction(const QString &actionId, int offset)
{
    const std::optional<Uuid> id = parseId(actionId);
    if (id)
        changeActions([&](std::vector<ShotAction> &list) { move(list, *id, offset); });
}

void ShotPlanningModel::deleteAction(const QString &actionId)
{
    const std::optional<Uuid> id = parseId(actionId);
    if (!id)
        return;
    changeActions(
        [&](std::vector<ShotAction> &list) { std::erase_if(list, [&](const ShotAction &a) { return a.id == *id; }); });
}

void ShotPlanningModel::addAction()
{
    changeActions([](std::vector<ShotAction> &list) { list.push_back({Uuid::random(), {}}); });
}

} // namespace halvo::pages

namespace halvo::pages {

QVariantMap ShotPlanningModel::texts() const
{
    const auto t = [this](const char *en, const char *zh) { return QVariant(tr2(en, zh)); };
    return {
        {QStringLiteral("heading"), t("Shooting plan", "拍摄规划")},
        {QStringLiteral("priority"), t("Priority", "重要程度")},
        {QStringLiteral("setOrder"), t("Set shooting order", "指定拍摄顺序")},
        {QStringLiteral("order"), t("Shooting order", "拍摄顺序")},
        {QStringLiteral("orderHelp"),
         t("Independent of shot codes and times. Ties keep story order; unsequenced shots follow. Cancelled shots are "
           "retained.",
           "独立于镜号和时间。重复顺序按原剧情顺序排列；未定序镜头排在最后，取消镜头仍保留。")},
        {QStringLiteral("duplicate"), t("Duplicate order: ties follow story order.", "此顺序重复，按剧情顺序排列。")},
        {QStringLiteral("actionsHeading"), t("Continuous actions", "连续动作")},
        {QStringLiteral("actionsHelp"),
         t("Steps within one continuous shot. No extra shots or takes are created.",
           "一个 Shot 内依次拍摄，不拆镜、不新增 Take。")},
        {QStringLiteral("placeholder"), t("Describe the action or image", "描述要拍的动作或画面")},
        {QStringLiteral("up"), t("Up", "上移")},
        {QStringLiteral("down"), t("Down", "下移")},
        {QStringLiteral("deleteAction"), t("Delete action", "删除动作")},
        {QStringLiteral("undo"), t("Undo structure change", "撤销结构修改")},
        {QStringLiteral("addAction"), t("Add action", "添加动作")},
        {QStringLiteral("summaryHeading"), t("Continuous actions · one unbroken shot", "连续动作 · 同一镜不喊 cut")}};
}

QVariant ShotPlanningModel::shownState() const
{
    QVariantList ids;
    if (const Shot *shot = findShot())
        for (const ShotAction &action : shot->actions())
            ids.append(idText(action.id));
    return QVariantList{present(),     priority(), ordered(), orderText(), duplicateOrder(),
                        actionLines(), ids,        canEdit(), canUndo(),   language()};
}

} // namespace halvo::pages
