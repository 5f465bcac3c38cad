#include "CallSheetSyncReport.h"

#include "CallSheetTexts.h"

#include "callsheet/CallSheetModel.h"

#include <QLocale>

namespace halvo::pages::callsheet {

namespace {
using Field = CallSheetSyncDetail::Field;
using Kind = CallSheetSyncDetail::Kind;

QString q(const std::string &text) { return QString::fromStdString(text); }
QString n(std::int64_t value) { return QString::number(value); }
bool longText(const QString &text)
{
    return text.toUcs4().size() > 60 || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Details carry whether their text gets the "Show full text" toggle.
QVariantMap element(const char *type, const QString &text)
{
    QVariantMap e{{"type", type}, {"text", text}};
    if (qstrcmp(type, "detail") == 0)
        e.insert("toggle", longText(text));
    return e;
}

const CallSheet *findSheet(const HalvoStore *store, const Uuid &projectID, const Uuid &sheetID)
{
    if (!store)
        return nullptr;
    for (const Project &project : store->library().projects)
        if (project.id == projectID && project.callSheetRecords)
            for (const CallSheet &sheet : *project.callSheetRecords)
                if (sheet.id == sheetID)
                    return &sheet;
    return nullptr;
}
} // namespace

CallSheetSyncReport::CallSheetSyncReport(CallSheetSyncResult result, HalvoStore *store, Uuid projectID, Uuid sheetID,
                                         QObject *parent)
    : QObject(parent), m_result(std::move(result)), m_store(store), m_english(store && store->preferences().english()),
      m_projectID(projectID), m_sheetID(sheetID)
{
    if (store)
        connect(store, &HalvoStore::libraryChanged, this, &CallSheetSyncReport::headerChanged);
}

QString CallSheetSyncReport::t(const char *en, const char *zh) const { return QString::fromUtf8(m_english ? en : zh); }

QVariantMap CallSheetSyncReport::texts() const { return CallSheetTexts::sync(m_english); }

QString CallSheetSyncReport::title() const
{
    return m_result.changed() ? t("This sync", "本次同步结果") : t("Personnel are up to date", "人员信息已是最新");
}

QString CallSheetSyncReport::counts() const
{
    const auto &r = m_result;
    if (m_english)
        return "Added " + n(r.added) + " · Updated " + n(r.updated) + " · Removed " + n(r.removed) + " · Merged "
            + n(r.merged) + " duplicate rows";
    return "新增 " + n(r.added) + " 人 · 更新 " + n(r.updated) + " 人 · 移除 " + n(r.removed) + " 条 · 合并 "
        + n(r.merged) + " 条重复记录";
}

QString CallSheetSyncReport::checked() const
{
    std::int64_t project = 0;
    for (const CallSheetSyncDetail &detail : m_result.details)
        project += detail.projectPerson.has_value();
    const std::int64_t dayOnlyCount = dayOnly().size();
    if (m_english)
        return "Checked " + n(project) + " project people; kept " + n(dayOnlyCount) + " day-only people.";
    return "核对项目人员 " + n(project) + " 人；保留本单独立人员 " + n(dayOnlyCount) + " 人。";
}

QString CallSheetSyncReport::mergeHint() const
{
    if (m_result.merged < 1)
        return {};
    return t("An updated person may also have merged rows. Conflicting manual information and daily "
             "arrangements are retained in person notes.",
             "更新人数与合并条数可能涉及同一人。合并前不同的手改信息和当天安排保存在人员备注中。");
}

CallSheetSyncReport::Group CallSheetSyncReport::groupOf(const CallSheetSyncDetail &detail)
{
    if (detail.kind == Kind::dayOnly)
        return Group::dayOnly;
    if (detail.kind == Kind::unchanged && detail.merged() == 0)
        return Group::unchanged;
    return Group::active;
}

QVariantList CallSheetSyncReport::cards(Group group) const
{
    QVariantList list;
    for (const CallSheetSyncDetail &detail : m_result.details)
        if (groupOf(detail) == group)
            list << card(detail);
    return list;
}

QVariantList CallSheetSyncReport::active() const { return cards(Group::active); }
QVariantList CallSheetSyncReport::unchanged() const { return cards(Group::unchanged); }
QVariantList CallSheetSyncReport::dayOnly() const { return cards(Group::dayOnly); }

QString CallSheetSyncReport::unchangedLabel() const
{
    const QString count = n(unchanged().size());
    return m_english ? "Unchanged people (" + count + ")" : "未改变的人员（" + count + "）";
}

QString CallSheetSyncReport::dayOnlyLabel() const
{
    const QString count = n(dayOnly().size());
    return m_english ? "Day-only people kept (" + count + ")" : "保留本单独立人员（" + count + "）";
}

QString CallSheetSyncReport::emptyHint() const
{
    if (!m_result.details.empty())
        return {};
    return t("There are no named project people or call-sheet people. Add a name on the project's People page first.",
             "项目中没有可同步的具名人员，本单也没有人员记录。先到项目的人员页面填写姓名。");
}

QString CallSheetSyncReport::projectTitle() const
{
    if (m_store)
        for (const Project &project : m_store->library().projects)
            if (project.id == m_projectID)
                return q(project.title);
    return {};
}

QString CallSheetSyncReport::dateText() const
{
    const CallSheet *sheet = findSheet(m_store, m_projectID, m_sheetID);
    if (!sheet)
        return {};
    const QDate day = sheetDay(*sheet);
    return m_english ? QLocale(QLocale::English).toString(day, QStringLiteral("MMM d, yyyy"))
                     : day.toString(QStringLiteral("yyyy年M月d日"));
}

bool CallSheetSyncReport::needsToggle(const QString &text) { return longText(text); }

QString CallSheetSyncReport::display(const std::string &value, Field field) const
{
    if (field == Field::isCast)
        return value == "true" ? t("Yes", "是") : t("No", "否");
    return value.empty() ? t("(empty)", "（空值）") : q(value);
}

QVariantList CallSheetSyncReport::values(const CallSheetPerson &person) const
{
    QVariantList list;
    for (Field field :
         {Field::phone, Field::email, Field::callTime, Field::makeup, Field::wardrobe, Field::ready, Field::notes}) {
        const std::string value = CallSheetSyncDetail::value(field, person);
        if (!value.empty())
            list << element("detail", q(CallSheetSyncDetail::title(field, m_english)) + ": " + q(value));
    }
    return list;
}

namespace {
QString kindTitle(Kind kind, bool english)
{
    switch (kind) {
    case Kind::added: return english ? "Added" : "已新增";
    case Kind::updated: return english ? "Updated" : "已更新";
    case Kind::removed: return english ? "Removed" : "已移除";
    case Kind::unchanged: return english ? "Unchanged" : "未改变";
    case Kind::dayOnly: return english ? "Day-only person kept" : "独立人员已保留";
    }
    return {};
}
} // namespace

QVariantMap CallSheetSyncReport::card(const CallSheetSyncDetail &detail) const
{
    const CallSheetPerson &person = detail.person();
    const std::int64_t merged = detail.merged();
    QVariantList e;
    QString status = detail.kind == Kind::unchanged && merged > 0 ? t("Merged duplicate rows", "已合并重复记录")
                                                                  : kindTitle(detail.kind, m_english);
    if (!person.role.empty())
        status += " · " + q(person.role);
    e << element("status", status);
    if (detail.kind == Kind::removed)
        e << element("body",
                     t("This person was removed from the project or their name was left blank, so their "
                       "linked call-sheet row was removed.",
                       "项目中已移除此人员或已清空姓名，因此移除与其关联的通告记录。"));
    if (detail.kind == Kind::dayOnly)
        e << element("body",
                     t("This row has no unique project-person link and was kept unchanged. A shared name "
                       "alone does not cause a merge.",
                       "此记录未关联到唯一的项目人员，原样保留。仅同名的人员不会自动合并。"));
    if (detail.linkedLegacy)
        e << element("caption",
                     t("Linked the existing call-sheet row without adding this person again.",
                       "已关联既有通告记录，未新增同一人员。"));
    if (merged >= 1)
        e << element("caption",
                     m_english ? "Merged " + n(merged)
                             + " duplicate rows and kept the original "
                               "call-sheet person ID."
                               : "合并 " + n(merged) + " 条重复记录，保留原通告人员编号。");
    const auto changes = detail.changes();
    for (const auto &change : changes) {
        e << element("heading", q(CallSheetSyncDetail::title(change.field, m_english)));
        e << element("detail", t("Before: ", "原值：") + display(change.before, change.field));
        e << element("detail", t("After: ", "现值：") + display(change.after, change.field));
    }
    if (detail.kind == Kind::updated && changes.empty() && !detail.linkedLegacy && merged == 0)
        e << element("caption",
                     t("Refreshed the project-contact sync baseline; displayed call-sheet values are "
                       "unchanged.",
                       "已刷新项目联系方式的同步基准；通告中显示的值未改变。"));
    for (const auto &kept : detail.keptContacts()) {
        e << element("heading",
                     q(CallSheetSyncDetail::title(kept.field, m_english))
                         + t(" · Call-sheet edit kept", " · 本单手改已保留"));
        e << element("detail", t("Project: ", "项目值：") + display(kept.before, kept.field));
        e << element("detail", t("Call sheet: ", "本单值：") + display(kept.after, kept.field));
    }
    const auto arrangements = detail.dailyArrangements();
    if (detail.after && !arrangements.empty()) {
        e << element("heading", t("Daily arrangements kept", "当天安排已保留"));
        for (Field field : arrangements)
            e << element("detail",
                         q(CallSheetSyncDetail::title(field, m_english)) + ": "
                             + q(CallSheetSyncDetail::value(field, *detail.after)));
    }
    if (detail.kind == Kind::added || detail.kind == Kind::removed || detail.kind == Kind::dayOnly)
        e << values(person);
    if (merged >= 1) {
        QVariantList rows;
        for (const CallSheetPerson &row : detail.before) {
            rows << element("heading", q(row.name) + " · " + q(row.role));
            rows << values(row);
            rows << element("divider", {});
        }
        const QString count = n(std::int64_t(detail.before.size()));
        QVariantMap group = element(
            "group", m_english ? "View rows before merging (" + count + ")" : "查看合并前的记录（" + count + "）");
        group.insert("elements", rows);
        e << group;
        if (detail.after && !detail.after->notes.empty()) {
            e << element("heading", t("Person notes after merging", "合并后的人员备注"));
            e << element("detail", q(detail.after->notes));
        }
    }
    return {{"title", person.name.empty() ? t("Unnamed person", "未命名人员") : q(person.name)}, {"elements", e}};
}

} // namespace halvo::pages::callsheet
