#include "SearchPageModel.h"

#include "FoldSearch.h"
#include "SearchRules.h"

namespace halvo::pages {
namespace {

QString q(const std::string &text) { return QString::fromStdString(text); }
QString projectRoute(const Uuid &p) { return QStringLiteral("project/") + idText(p); }

} // namespace

SearchPageModel::SearchPageModel(QObject *parent)
    : StorePageModel(parent), m_hints({"id", "code", "title", "project", "route"}),
      m_projects({"id", "title", "subtitle", "route"}), m_acts({"id", "title", "subtitle", "route"}),
      m_shots({"id", "path", "line", "title", "pill", "pillGood", "route", "takes"})
{
}

void SearchPageModel::setQuery(const QString &raw)
{
    if (raw == m_query)
        return;
    m_query = raw;
    m_trimmed = trimmedQuery(raw);
    Q_EMIT queryChanged();
    search();
}

void SearchPageModel::setScope(int scope)
{
    scope = std::clamp(scope, 0, 3);
    if (scope == m_scope)
        return;
    m_scope = scope;
    Q_EMIT scopeChanged();
    Q_EMIT resultsChanged();
}

void SearchPageModel::refresh() { search(); }

void SearchPageModel::search()
{
    std::vector<QVariantMap> projects, acts, shots;
    if (store() && !m_trimmed.isEmpty()) {
        const QString folded = fold(m_trimmed);
        for (const Project &p : store()->library().projects) {
            if (matchesFolded(projectCandidates(p), folded))
                projects.push_back(projectRow(p));
            for (const Act &a : p.acts) {
                if (matchesFolded({q(a.title)}, folded))
                    acts.push_back({{"id", idText(a.id)},
                                    {"title", q(a.title)},
                                    {"subtitle", q(p.title)},
                                    {"route", actRoute(p.id, a.id)}});
            }
        }
        for (const ShotLocation &at : store()->locations()) {
            QVariantList takes;
            for (const HalvoTake &t : at.shot->takes) {
                if (matchesFolded(takeCandidates(t), folded))
                    takes.append(takeRow(at, t));
            }
            if (!takes.isEmpty() || matchesFolded(shotCandidates(*at.shot), folded))
                shots.push_back(shotRow(at, takes));
        }
    }
    m_hints.setRows(m_trimmed.isEmpty() ? hintRowList() : std::vector<QVariantMap>{});
    m_projects.setRows(std::move(projects));
    m_acts.setRows(std::move(acts));
    m_shots.setRows(std::move(shots));
    Q_EMIT resultsChanged();
}

std::vector<QVariantMap> SearchPageModel::hintRowList() const
{
    std::vector<QVariantMap> rows;
    if (!store())
        return rows;
    for (const ShotLocation &at : store()->locations()) {
        if (rows.size() == 3)
            break;
        rows.push_back({{"id", idText(at.shot->id)},
                        {"code", q(at.shot->code)},
                        {"title", q(at.shot->title)},
                        {"project", q(at.project->title)},
                        {"route", shotRoute(at.project->id, at.act->id, at.shot->id)}});
    }
    return rows;
}

QVariantMap SearchPageModel::projectRow(const Project &p) const
{
    const QString subtitle = p.director.empty() ? pick("导演未填写", "Director not entered")
                                                : pick("导演：", "Director: ") + q(p.director);
    return {{"id", idText(p.id)}, {"title", q(p.title)}, {"subtitle", subtitle}, {"route", projectRoute(p.id)}};
}

QVariantMap SearchPageModel::shotRow(const ShotLocation &at, const QVariantList &takes) const
{
    const Shot &s = *at.shot;
    const QString pill = s.cancelled ? pick("已取消", "Cancelled")
        : s.complete()               ? pick("已完成", "Complete")
                                     : QString();
    return {{"id", idText(s.id)},
            {"path", q(at.project->title) + QStringLiteral(" / ") + q(at.act->title)},
            {"line", q(s.code) + QStringLiteral(" · ") + q(s.title)},
            {"title", q(s.title)},
            {"pill", pill},
            {"pillGood", !s.cancelled && s.complete()},
            {"route", shotRoute(at.project->id, at.act->id, s.id)},
            {"takes", takes}};
}

QVariantMap SearchPageModel::takeRow(const ShotLocation &at, const HalvoTake &t) const
{
    const QString mark = t.result == TakeResult::good ? QStringLiteral("good")
        : t.result == TakeResult::ng                  ? QStringLiteral("ng")
                                                      : QString();
    return {{"id", idText(t.id)},
            {"number", QStringLiteral("Take %1").arg(t.number, 2, 10, QLatin1Char('0'))},
            {"mark", mark},
            {"excerpt", takeExcerpt(t, m_trimmed)},
            {"route", takeRoute(at.project->id, at.act->id, at.shot->id, t.id)}};
}

QString SearchPageModel::shotCount() const { return QString::number(m_shots.count()) + pick(" 镜", " shots"); }

QStringList SearchPageModel::scopeTitles() const
{
    return {pick("全部", "All"), pick("项目", "Projects"), pick("幕", "Acts"), pick("镜头与 Take", "Shots & takes")};
}

QVariantMap SearchPageModel::texts() const
{
    return {
        {"section", pick("跨项目检索", "Across productions")},
        {"title", pick("搜索", "Search")},
        {"subtitle",
         pick("从镜号、素材名或一句笔记找到现场记录。", "Find the record behind a shot code, filename or note.")},
        {"placeholder",
         pick("项目、幕、镜号、Take、笔记或素材名", "Projects, acts, shots, takes, notes or media names")},
        {"field", pick("搜索全部拍摄记录", "Search all production records")},
        {"clear", pick("清除搜索", "Clear search")},
        {"hintTitle", pick("从一个镜号或一句现场笔记开始", "Start with a shot code or a phrase from your notes")},
        {"hintText",
         pick("搜索所有项目中的记录，素材名也可以直接查找。",
              "Search across every project, including camera and mixer filenames.")},
        {"projects", pick("项目", "Projects")},
        {"acts", pick("幕", "Acts")},
        {"shots", pick("镜头与 Take", "Shots & takes")},
        {"emptyTitle", pick("没有匹配结果", "No matches")},
        {"emptyText",
         pick("试试镜号、素材名或现场笔记中的文字。", "Try a shot code, a media name or a phrase from on-set notes.")},
    };
}

} // namespace halvo::pages
