#include "ProjectPageModel.h"

namespace halvo::pages {

void ProjectPageModel::setRouteKey(const QString &key)
{
    if (key == m_routeKey)
        return;
    m_routeKey = key;
    m_project = RouteIds::parse(key).project();
    Q_EMIT routeKeyChanged();
    notify();
}

std::optional<Project> ProjectPageModel::project() const
{
    return store() ? store()->project(m_project) : std::nullopt;
}

bool ProjectPageModel::missing() const { return !project(); }

QString ProjectPageModel::title() const
{
    const auto p = project();
    return p ? QString::fromStdString(p->title) : QString();
}

QString ProjectPageModel::notes() const
{
    const auto p = project();
    return p ? QString::fromStdString(p->notes) : QString();
}

QString ProjectPageModel::subtitle() const
{
    const auto p = project();
    const QString director = p ? QString::fromStdString(p->director) : QString();
    return pick("导演 · ", "Director · ") + (director.isEmpty() ? pick("待填写", "Not set") : director);
}

QStringList ProjectPageModel::sectionTitles() const
{
    return {pick("拍摄总览", "Overview"), pick("剧组与演员", "People"),      QStringLiteral("Call Sheet"),
            pick("项目信息", "Details"),  pick("相关资料", "Related files"), pick("剧本", "Script")};
}

void ProjectPageModel::setSection(int value)
{
    if (value == m_section)
        return;
    m_section = value;
    Q_EMIT sectionChanged();
}

bool ProjectPageModel::chooseSection(int index)
{
    if (!store() || !store()->flush())
        return false;
    setSection(index);
    return true;
}

void ProjectPageModel::write(const QString &text, std::string Project::*field)
{
    const auto p = project();
    if (!p || QString::fromStdString((*p).*field) == text) {
        Q_EMIT changed();
        return;
    }
    const std::string value = text.toStdString();
    store()->updateProject(m_project, [&](Project &edited) { edited.*field = value; });
    const auto after = project();
    if (!after || QString::fromStdString((*after).*field) != text)
        Q_EMIT changed(); // refused: the field shows the stored text again
}

QVariantMap ProjectPageModel::defaults() const
{
    QVariantMap map;
    if (const auto p = project())
        for (const auto &[key, value] : p->defaults.values)
            map.insert(QString::fromStdString(key), QString::fromStdString(value));
    return map;
}

void ProjectPageModel::setDefaults(const QVariantMap &values)
{
    if (!store())
        return;
    Parameters next;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        next.set(it.key().toStdString(), it.value().toString().toStdString());
    store()->updateProject(m_project, [&](Project &p) { p.defaults = next; });
    Q_EMIT changed(); // a refused write shows the stored defaults again
}

void ProjectPageModel::setTitle(const QString &text) { write(text, &Project::title); }
void ProjectPageModel::setNotes(const QString &text) { write(text, &Project::notes); }

QVariantMap ProjectPageModel::texts() const
{
    return {
        {QStringLiteral("section"), pick("项目工作台", "Production desk")},
        {QStringLiteral("projectActions"), pick("项目操作", "Project actions")},
        {QStringLiteral("deleteProject"), pick("删除项目…", "Delete project…")},
        {QStringLiteral("peopleTitle"), pick("剧组与演员", "Halvo & cast")},
        {QStringLiteral("peopleDetail"),
         pick("编辑后可收起为信息板", "Finish editing to return to the information board")},
        {QStringLiteral("callSheetsTitle"), pick("拍摄日通告", "Call sheets")},
        {QStringLiteral("callSheetsDetail"), pick("人员、地点与集合时间", "People, places and call times")},
        {QStringLiteral("detailsTitle"), pick("项目信息", "Production details")},
        {QStringLiteral("projectName"), pick("项目名称", "Project name")},
        {QStringLiteral("projectNotes"), pick("项目说明", "Project notes")},
        {QStringLiteral("defaultsTitle"), pick("项目默认参数", "Project defaults")},
        {QStringLiteral("defaultsSummary"),
         pick("新记录自动带入，已拍 Take 保持独立", "Inherited by new records; recorded takes stay independent")},
        {QStringLiteral("sharing"), pick("共享与成员", "Sharing & members")},
    };
}

} // namespace halvo::pages
