#include "LibraryPageModel.h"

#include "DateText.h"

#include <algorithm>

namespace halvo::pages {

namespace {
QString q(const std::string &text) { return QString::fromStdString(text); }
} // namespace

LibraryPageModel::LibraryPageModel(QObject *parent)
    : StorePageModel(parent),
      m_projects({QStringLiteral("title"), QStringLiteral("directorLine"), QStringLiteral("retained"),
                  QStringLiteral("actsText"), QStringLiteral("shotsText"), QStringLiteral("completeText"),
                  QStringLiteral("done"), QStringLiteral("total")}),
      m_upcoming({QStringLiteral("projectID"), QStringLiteral("actID"), QStringLiteral("dateText"),
                  QStringLiteral("codeTitle"), QStringLiteral("projectTitle")})
{
}

std::vector<ShotLocation> LibraryPageModel::upcomingShots(const std::vector<ShotLocation> &locations, Date now)
{
    std::vector<ShotLocation> list;
    for (const ShotLocation &l : locations)
        if (upcoming(*l.shot, now))
            list.push_back(l);
    std::stable_sort(list.begin(), list.end(), [](const ShotLocation &a, const ShotLocation &b) {
        return *a.shot->scheduledAt < *b.shot->scheduledAt;
    });
    return list;
}

bool LibraryPageModel::upcoming(const Shot &shot, Date now)
{
    if (shot.cancelled || !shot.scheduledAt)
        return false;
    const auto end = shot.scheduledEnd();
    return end && !(*end < now);
}

void LibraryPageModel::setClock(std::function<Date()> clock)
{
    m_clock = std::move(clock);
    notify();
}

QVariantMap LibraryPageModel::card(const Project &p, int shots, int complete) const
{
    return {{QStringLiteral("id"), idText(p.id)},
            {QStringLiteral("title"), q(p.title)},
            {QStringLiteral("directorLine"),
             pick("导演 · ", "Director · ") + (p.director.empty() ? pick("待填写", "Not set") : q(p.director))},
            {QStringLiteral("retained"), p.conflictKey.has_value()},
            {QStringLiteral("actsText"), QString::number(p.acts.size()) + pick(" 幕", " acts")},
            {QStringLiteral("shotsText"), QString::number(shots) + pick(" 镜", " shots")},
            {QStringLiteral("completeText"), QString::number(complete) + pick(" 已完成", " complete")},
            {QStringLiteral("done"), complete},
            {QStringLiteral("total"), shots}};
}

QVariantMap LibraryPageModel::upcomingRow(const ShotLocation &l) const
{
    return {{QStringLiteral("id"), idText(l.shot->id)},
            {QStringLiteral("projectID"), idText(l.project->id)},
            {QStringLiteral("actID"), idText(l.act->id)},
            {QStringLiteral("dateText"), dateText(l.shot->scheduledAt->toDateTime(), english())},
            {QStringLiteral("codeTitle"), q(l.shot->code + " · " + l.shot->title)},
            {QStringLiteral("projectTitle"), q(l.project->title)}};
}

void LibraryPageModel::refresh()
{
    m_planned = m_completed = 0;
    std::vector<QVariantMap> cards, coming;
    if (store()) {
        // One walk over the shots, read in place: the page is refreshed on every change of the
        // library.
        const Date now = m_clock();
        std::vector<ShotLocation> candidates;
        for (const Project &p : store()->library().projects) {
            int shots = 0, complete = 0;
            for (const Act &a : p.acts)
                for (const Shot &s : a.shots) {
                    if (s.cancelled)
                        continue;
                    ++shots;
                    complete += s.complete() ? 1 : 0;
                    if (upcoming(s, now))
                        candidates.push_back({&p, &a, &s});
                }
            m_planned += shots;
            m_completed += complete;
            cards.push_back(card(p, shots, complete));
        }
        const auto next = upcomingShots(candidates, now);
        for (std::size_t i = 0; i < next.size() && i < 3; ++i)
            coming.push_back(upcomingRow(next[i]));
    }
    m_projects.apply(cards);
    m_upcoming.apply(coming);
}

void LibraryPageModel::openProject(const QString &projectID)
{
    if (const auto p = parseId(projectID))
        Q_EMIT navigate(QStringLiteral("project/") + idText(*p));
}

void LibraryPageModel::openShot(const QString &projectID, const QString &actID, const QString &shotID)
{
    const auto p = parseId(projectID);
    const auto a = parseId(actID);
    const auto s = parseId(shotID);
    if (p && a && s)
        Q_EMIT navigate(shotRoute(*p, *a, *s));
}

QVariantMap LibraryPageModel::texts() const
{
    return {
        {QStringLiteral("section"), pick("拍摄工作空间", "Production workspace")},
        {QStringLiteral("title"), pick("资料库", "Library")},
        {QStringLiteral("subtitle"),
         pick("从分镜计划，到现场的每一条记录。", "From the first shot plan to the last take.")},
        {QStringLiteral("newProject"), pick("新建项目", "New project")},
        {QStringLiteral("productions"), pick("项目", "Productions")},
        {QStringLiteral("planned"), pick("计划镜头", "Planned shots")},
        {QStringLiteral("completed"), pick("已完成镜头", "Completed shots")},
        {QStringLiteral("myProjects"), pick("我的项目", "Productions")},
        {QStringLiteral("emptyTitle"), pick("从一个项目开始", "Begin with a project")},
        {QStringLiteral("emptyText"),
         pick("添加项目，再按幕编排镜头、排期与现场记录。",
              "Add a production to plan shots, schedule days and log takes.")},
        {QStringLiteral("comingUp"), pick("接下来的拍摄", "Coming up")},
        {QStringLiteral("noUpcoming"), pick("暂无后续排期", "No upcoming shoots")},
        {QStringLiteral("noUpcomingText"),
         pick("在分镜中设置日期与时间，安排会出现在这里。", "Set a date and time in a shot plan to see it here.")},
        {QStringLiteral("openCalendar"), pick("查看日历", "Open calendar")},
        {QStringLiteral("search"), pick("搜索资料库", "Search library")},
        {QStringLiteral("searchHint"),
         pick("镜号、现场笔记、相机或 Mixer 素材名", "Shot codes, on-set notes, camera or mixer filenames")},
        {QStringLiteral("retained"), pick("保留版本", "Retained version")},
        {QStringLiteral("projectActions"), pick("项目操作", "Project actions")},
        {QStringLiteral("deleteProject"), pick("删除项目…", "Delete project…")},
    };
}

} // namespace halvo::pages
