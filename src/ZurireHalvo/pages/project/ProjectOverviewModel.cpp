#include "ProjectOverviewModel.h"

#include "PdfSaveFlow.h"

namespace halvo::pages {

ProjectOverviewModel::ProjectOverviewModel(QObject *parent)
    : StorePageModel(parent), m_acts({QStringLiteral("badge"), QStringLiteral("title"), QStringLiteral("progressText"),
                                      QStringLiteral("done"), QStringLiteral("total")})
{
}

void ProjectOverviewModel::setProjectText(const QString &id)
{
    const Uuid next = parseId(id).value_or(Uuid());
    if (next == m_project && !id.isEmpty())
        return;
    m_project = next;
    Q_EMIT projectChanged();
    notify();
}

QString ProjectOverviewModel::badge(int position)
{
    return QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0'));
}

void ProjectOverviewModel::count(const Project &project)
{
    for (const Act &a : project.acts)
        for (const Shot &s : a.shots) {
            if (s.cancelled)
                continue;
            ++m_planned;
            m_complete += s.complete() ? 1 : 0;
            m_takes += static_cast<int>(s.takes.size());
        }
    m_staff = static_cast<int>(project.halvo().size()) + (project.director.empty() ? 0 : 1);
    m_cast = static_cast<int>(project.cast().size());
    const auto sheets = PdfExport::sheetsByDate(project);
    if (!sheets.empty())
        m_firstSheet = sheets.front();
}

QVariantMap ProjectOverviewModel::actRow(const Act &act, int position) const
{
    const auto active = act.activeCount();
    const auto done = act.completedCount();
    const QString progress = english()
        ? QStringLiteral("%1 shots · %2 complete · %3 remaining").arg(active).arg(done).arg(active - done)
        : QStringLiteral("%1 镜 · %2 已完成 · %3 待拍").arg(active).arg(done).arg(active - done);
    return {{QStringLiteral("id"), idText(act.id)},
            {QStringLiteral("badge"), badge(position)},
            {QStringLiteral("title"), QString::fromStdString(act.title)},
            {QStringLiteral("progressText"), progress},
            {QStringLiteral("done"), static_cast<int>(done)},
            {QStringLiteral("total"), static_cast<int>(active)}};
}

void ProjectOverviewModel::refresh()
{
    m_planned = m_complete = m_takes = m_staff = m_cast = 0;
    m_firstSheet.reset();
    std::vector<QVariantMap> rows;
    if (const auto p = store() ? store()->project(m_project) : std::nullopt) {
        count(*p);
        for (std::size_t i = 0; i < p->acts.size(); ++i)
            rows.push_back(actRow(p->acts[i], static_cast<int>(i) + 1));
    }
    m_acts.apply(rows);
}

QString ProjectOverviewModel::peopleLine() const
{
    return english() ? QStringLiteral("%1 halvo · %2 cast").arg(m_staff).arg(m_cast)
                     : QStringLiteral("%1 位组员 · %2 位演员").arg(m_staff).arg(m_cast);
}

QString ProjectOverviewModel::firstSheetDate() const
{
    return m_firstSheet ? PdfExport::callSheetDateText(*m_firstSheet) : QString();
}

QString ProjectOverviewModel::firstSheetCaption() const
{
    if (!m_firstSheet)
        return {};
    QStringList parts;
    for (const char *key : {"generalCall", "location"})
        if (const std::string value = (*m_firstSheet)[key]; !value.empty())
            parts.append(QString::fromStdString(value));
    return parts.join(QStringLiteral(" · "));
}

void ProjectOverviewModel::addAct()
{
    if (!store() || !store()->acceptCreation(HalvoCreationAction::in(HalvoCreationAction::Kind::act, m_project)))
        return;
    const Uuid act = store()->addAct(m_project);
    if (store()->act(m_project, act))
        Q_EMIT navigate(actRoute(m_project, act));
}

void ProjectOverviewModel::openAct(const QString &actID)
{
    if (const auto act = parseId(actID))
        Q_EMIT navigate(actRoute(m_project, *act));
}

void ProjectOverviewModel::openShot(const QString &actID, const QString &shotID)
{
    const auto act = parseId(actID);
    const auto shot = parseId(shotID);
    if (act && shot)
        Q_EMIT navigate(shotRoute(m_project, *act, *shot));
}

bool ProjectOverviewModel::openScript() { return store() && store()->flush(); }

QVariantMap ProjectOverviewModel::texts() const
{
    return {
        {QStringLiteral("planned"), pick("计划镜头", "Planned shots")},
        {QStringLiteral("complete"), pick("拍摄完成", "Complete")},
        {QStringLiteral("takes"), pick("现场 Take", "Recorded takes")},
        {QStringLiteral("openScript"), pick("打开剧本", "Open script")},
        {QStringLiteral("acts"), pick("按幕编排", "Acts & shots")},
        {QStringLiteral("addAct"), pick("新增幕", "Add act")},
        {QStringLiteral("firstActTitle"), pick("添加第一幕", "Add the first act")},
        {QStringLiteral("firstActText"),
         pick("再把每一镜的画面、动作和声音安排进去。", "Then plan the image, action and sound for each shot.")},
        {QStringLiteral("glance"), pick("项目速览", "At a glance")},
        {QStringLiteral("people"), pick("剧组与演员", "Halvo & cast")},
        {QStringLiteral("openPeople"), pick("打开人员信息板", "Open people board")},
        {QStringLiteral("callSheet"), QStringLiteral("Call Sheet")},
        {QStringLiteral("noSheets"), pick("还没有通告单", "No call sheets yet")},
        {QStringLiteral("manageSheets"), pick("管理通告单", "Manage call sheets")},
        {QStringLiteral("note"),
         pick("每镜至少有一条 Good，即计为完成。", "A shot is complete when it has at least one Good take.")},
    };
}

} // namespace halvo::pages
