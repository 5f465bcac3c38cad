#include "ShotNavigationModel.h"

#include "FoldSearch.h"
#include "ShotOrder.h"

namespace halvo::pages {

ShotNavigationModel::ShotNavigationModel(QObject *parent)
    : RecordPageModel(parent), m_announcer(this, {"previousRoute", "nextRoute", "positionText", "currentText"})
{
    connect(this, &RecordPageModel::changed, this, [this] { m_announcer.update(); });
    connect(this, &RecordPageModel::changed, this, &ShotNavigationModel::rowsChanged);
    connect(this, &ShotNavigationModel::queryChanged, this, &ShotNavigationModel::rowsChanged);
}

QString ShotNavigationModel::stepRoute(int step) const
{
    const std::vector<OrderedShot> order = projectOrder(findProject());
    const auto target = neighbour(order, orderIndex(order, ids().shot()), step);
    return target ? shotRoute(ids().project(), target->act, target->shot->id) : QString();
}

QString ShotNavigationModel::positionText() const
{
    const std::vector<OrderedShot> order = projectOrder(findProject());
    const auto index = orderIndex(order, ids().shot());
    if (!index)
        return {};
    return QString::number(*index + 1) + QStringLiteral(" / ") + QString::number(order.size());
}

QString ShotNavigationModel::currentText() const
{
    const std::vector<OrderedShot> order = projectOrder(findProject());
    const auto index = orderIndex(order, ids().shot());
    if (!index)
        return tr2("Choose shot", "选择分镜");
    const Shot &shot = *order[*index].shot;
    return QString::fromStdString(shot.code) + QStringLiteral(" · ") + QString::fromStdString(shot.title);
}

void ShotNavigationModel::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
}

bool ShotNavigationModel::matches(const Shot &shot, const Act &act, const QString &query)
{
    const QString needle = query.trimmed();
    if (needle.isEmpty())
        return true;
    for (const std::string *text : {&shot.code, &shot.title, &act.title}) {
        if (foldContains(QString::fromStdString(*text), needle))
            return true;
    }
    return false;
}

QVariantList ShotNavigationModel::rows() const
{
    QVariantList rows;
    const Project *project = findProject();
    if (!project)
        return rows;
    for (const Act &act : project->acts) {
        bool titled = false;
        for (const Shot &shot : act.shots) {
            if (!matches(shot, act, m_query))
                continue;
            if (!titled) {
                rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("act")},
                                        {QStringLiteral("title"), QString::fromStdString(act.title)}});
                titled = true;
            }
            rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("shot")},
                                    {QStringLiteral("code"), QString::fromStdString(shot.code)},
                                    {QStringLiteral("title"), QString::fromStdString(shot.title)},
                                    {QStringLiteral("cancelled"), shot.cancelled},
                                    {QStringLiteral("current"), shot.id == ids().shot()},
                                    {QStringLiteral("route"), shotRoute(project->id, act.id, shot.id)}});
        }
    }
    if (rows.isEmpty())
        rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("empty")},
                                {QStringLiteral("title"), tr2("No matching shots", "没有匹配的分镜")}});
    return rows;
}

QVariantMap ShotNavigationModel::texts() const
{
    return {{QStringLiteral("previous"), tr2("Previous shot", "上一镜")},
            {QStringLiteral("next"), tr2("Next shot", "下一镜")},
            {QStringLiteral("choose"), tr2("Choose shot", "选择分镜")},
            {QStringLiteral("switchShot"), tr2("Switch shot", "切换分镜")},
            {QStringLiteral("close"), tr2("Close", "关闭")},
            {QStringLiteral("search"), tr2("Search scene, shot code or title", "搜索幕、镜号或名称")},
            {QStringLiteral("cancelled"), tr2("Cancelled", "已取消")},
            {QStringLiteral("hint"),
             tr2("Previous / next follows project order and skips cancelled shots.",
                 "上／下一镜按项目顺序切换，自动跳过已取消的镜头。")}};
}

QVariant ShotNavigationModel::shownState() const
{
    return QVariantList{previousRoute(), nextRoute(), positionText(), currentText(), language()};
}

} // namespace halvo::pages
