#include "StaffEditorModel.h"

#include <algorithm>

namespace halvo::pages {

namespace {

QString trimmedName(const std::string &name) { return QString::fromStdString(name).trimmed(); }

QString q(const std::string &text) { return QString::fromStdString(text); }

const std::array<HalvoRole, 18> &allRoles()
{
    static const std::array<HalvoRole, 18> roles = {HalvoRole::producer,
                                                    HalvoRole::executiveProducer,
                                                    HalvoRole::assistantDirector,
                                                    HalvoRole::screenwriter,
                                                    HalvoRole::cinematographer,
                                                    HalvoRole::cameraOperator,
                                                    HalvoRole::cameraAssistant,
                                                    HalvoRole::gaffer,
                                                    HalvoRole::grip,
                                                    HalvoRole::soundMixer,
                                                    HalvoRole::boomOperator,
                                                    HalvoRole::scriptSupervisor,
                                                    HalvoRole::productionDesigner,
                                                    HalvoRole::costume,
                                                    HalvoRole::makeup,
                                                    HalvoRole::editor,
                                                    HalvoRole::colorist,
                                                    HalvoRole::custom};
    return roles;
}

} // namespace

bool hasVisibleText(const std::string &text) { return !QString::fromStdString(text).trimmed().isEmpty(); }

QVariant contactValue(const std::optional<PersonContact> &contact)
{
    if (!contact || contact->isEmpty())
        return QVariant::fromValue(nullptr);
    return QVariantMap{{QStringLiteral("phone"), q(contact->phone)},
                       {QStringLiteral("email"), q(contact->email)},
                       {QStringLiteral("notes"), q(contact->notes)}};
}

StaffEditorModel::StaffEditorModel(QObject *parent)
    : StorePageModel(parent),
      m_members({QStringLiteral("name"), QStringLiteral("rolesText"), QStringLiteral("hasCustom"),
                 QStringLiteral("customRole"), QStringLiteral("phone"), QStringLiteral("email"),
                 QStringLiteral("notes"), QStringLiteral("nameLabel"), QStringLiteral("sameName")})
{
}

void StaffEditorModel::setProjectText(const QString &id)
{
    m_project = parseId(id).value_or(Uuid());
    Q_EMIT projectChanged();
    notify();
}

std::optional<Project> StaffEditorModel::project() const
{
    return store() ? store()->project(m_project) : std::nullopt;
}

QString StaffEditorModel::director() const
{
    const auto p = project();
    return p ? q(p->director) : QString();
}
QString StaffEditorModel::directorPhone() const
{
    const auto p = project();
    return p ? q(p->directorPhone()) : QString();
}
QString StaffEditorModel::directorEmail() const
{
    const auto p = project();
    return p ? q(p->directorEmail()) : QString();
}
QString StaffEditorModel::directorNotes() const
{
    const auto p = project();
    return p ? q(p->directorNotes()) : QString();
}

QVariantList StaffEditorModel::summary() const
{
    const auto p = project();
    const auto tile = [&](const QString &role, const std::string &name, const std::optional<PersonContact> &contact) {
        return QVariantMap{{QStringLiteral("role"), role},
                           {QStringLiteral("name"), hasVisibleText(name) ? q(name) : pick("待填写", "Not set")},
                           {QStringLiteral("contact"), contactValue(contact)}};
    };
    QVariantList tiles{
        tile(pick("导演", "Director"), p ? p->director : std::string(), p ? p->directorContact() : std::nullopt)};
    if (p)
        for (const HalvoMember &m : p->halvo())
            tiles.append(tile(q(m.title(english())), m.name, m.contact()));
    return tiles;
}

std::vector<HalvoMember> StaffEditorModel::sameName(const std::vector<HalvoMember> &members, const Uuid &id)
{
    const auto self = std::find_if(members.begin(), members.end(), [&](const HalvoMember &m) { return m.id == id; });
    std::vector<HalvoMember> list;
    if (self == members.end() || trimmedName(self->name).isEmpty())
        return list;
    const QString name = trimmedName(self->name);
    for (const HalvoMember &m : members)
        if (m.id != id && !trimmedName(m.name).isEmpty()
            && QString::compare(trimmedName(m.name), name, Qt::CaseInsensitive) == 0)
            list.push_back(m);
    return list;
}

QString StaffEditorModel::mergeDescription(const Project &project, const Uuid &target, const Uuid &other, bool english)
{
    QStringList paragraphs{english ? QStringLiteral(
                               "Keep the name, all roles and contacts, and merge corresponding call-sheet rows. "
                               "Conflicting daily arrangements are retained in person notes. This merge can be undone.")
                                   : QStringLiteral("保留姓名、所有职位和联系方式，现有通告对应记录也会合并。不同的当天"
                                                    "安排会保存在人员备注，可撤销本次合并。")};
    const auto members = project.halvo();
    for (const Uuid &id : {target, other}) {
        const auto m = std::find_if(members.begin(), members.end(), [&](const HalvoMember &e) { return e.id == id; });
        if (m != members.end())
            paragraphs.append(q(m->name) + QStringLiteral(" · ") + q(m->title(english)));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString StaffEditorModel::mergeDescription() const
{
    const auto p = project();
    return p && m_merging ? mergeDescription(*p, m_merging->first, m_merging->second, english()) : QString();
}

QVariantMap StaffEditorModel::memberRow(const HalvoMember &m, const std::vector<HalvoMember> &all) const
{
    const QString title = q(m.title(english()));
    QVariantList same;
    for (const HalvoMember &o : sameName(all, m.id))
        same.append(QVariantMap{
            {QStringLiteral("otherID"), idText(o.id)},
            {QStringLiteral("text"), pick("合并同名记录：", "Merge same-name record: ") + q(o.title(english()))}});
    const auto roles = m.selectedRoles();
    return {{QStringLiteral("id"), idText(m.id)},
            {QStringLiteral("name"), q(m.name)},
            {QStringLiteral("rolesText"),
             roles.empty() ? pick("选择职位（可多选）", "Choose roles (multiple allowed)") : title},
            {QStringLiteral("hasCustom"), std::find(roles.begin(), roles.end(), HalvoRole::custom) != roles.end()},
            {QStringLiteral("customRole"), q(m.customRole)},
            {QStringLiteral("phone"), q(m.phone())},
            {QStringLiteral("email"), q(m.email())},
            {QStringLiteral("notes"), q(m.notes())},
            {QStringLiteral("nameLabel"), title + pick("姓名", " name")},
            {QStringLiteral("sameName"), same}};
}

void StaffEditorModel::refresh()
{
    std::vector<QVariantMap> rows;
    if (const auto p = project()) {
        const auto all = p->halvo();
        for (const HalvoMember &m : all)
            rows.push_back(memberRow(m, all));
    }
    m_members.apply(rows);
}

void StaffEditorModel::setDirectorField(const QString &key, const QString &text)
{
    if (!store())
        return;
    const std::string value = text.toStdString();
    store()->updateProject(m_project, [&](Project &p) {
        if (key == QLatin1String("name"))
            p.director = value;
        else if (key == QLatin1String("phone"))
            p.setDirectorPhone(value);
        else if (key == QLatin1String("email"))
            p.setDirectorEmail(value);
        else if (key == QLatin1String("notes"))
            p.setDirectorNotes(value);
    });
    Q_EMIT changed(); // a refused write shows the stored text again
}

void StaffEditorModel::editMember(const Uuid &id, const std::function<void(HalvoMember &)> &change)
{
    store()->updateProject(m_project, [&](Project &p) {
        auto members = p.halvo();
        const auto m = std::find_if(members.begin(), members.end(), [&](const HalvoMember &e) { return e.id == id; });
        if (m == members.end())
            return;
        change(*m);
        p.setHalvo(std::move(members));
    });
}

void StaffEditorModel::setMemberField(const QString &memberID, const QString &key, const QString &text)
{
    const auto id = parseId(memberID);
    if (!store() || !id)
        return;
    const std::string value = text.toStdString();
    editMember(*id, [&](HalvoMember &m) {
        if (key == QLatin1String("name"))
            m.name = value;
        else if (key == QLatin1String("customRole"))
            m.customRole = value;
        else if (key == QLatin1String("phone"))
            m.setPhone(value);
        else if (key == QLatin1String("email"))
            m.setEmail(value);
        else if (key == QLatin1String("notes"))
            m.setNotes(value);
    });
}

QVariantList StaffEditorModel::roleChoices(const QString &memberID) const
{
    std::vector<HalvoRole> held;
    if (const auto p = project())
        for (const HalvoMember &m : p->halvo())
            if (idText(m.id) == memberID.toUpper())
                held = m.selectedRoles();
    QVariantList list;
    for (const HalvoRole role : allRoles())
        list.append(QVariantMap{{QStringLiteral("title"), q(title(role, english()))},
                                {QStringLiteral("checked"), std::find(held.begin(), held.end(), role) != held.end()}});
    return list;
}

void StaffEditorModel::setRole(const QString &memberID, int roleIndex, bool selected)
{
    const auto id = parseId(memberID);
    if (!store() || !id || roleIndex < 0 || roleIndex >= static_cast<int>(allRoles().size()))
        return;
    editMember(*id, [&](HalvoMember &m) { m.setRole(allRoles()[static_cast<std::size_t>(roleIndex)], selected); });
    Q_EMIT changed(); // the checkboxes read the stored selection again
}

QString StaffEditorModel::addMember()
{
    if (!store() || !store()->acceptCreation(HalvoCreationAction::in(HalvoCreationAction::Kind::halvo, m_project)))
        return {};
    store()->checkpoint();
    const HalvoMember member = HalvoMember::unnamed();
    store()->updateProject(m_project, [&](Project &p) {
        auto members = p.halvo();
        members.push_back(member);
        p.setHalvo(std::move(members));
    });
    const auto p = project();
    const auto members = p ? p->halvo() : std::vector<HalvoMember>();
    const bool added = std::any_of(members.begin(), members.end(),
                                   [&](const HalvoMember &m) { return m.id == member.id; });
    return added ? idText(member.id) : QString();
}

void StaffEditorModel::requestRemoval(const QString &memberID)
{
    m_removing = parseId(memberID);
    Q_EMIT pendingChanged();
}

void StaffEditorModel::cancelRemoval()
{
    m_removing.reset();
    Q_EMIT pendingChanged();
}

void StaffEditorModel::confirmRemoval()
{
    if (!store() || !m_removing)
        return;
    const Uuid id = *m_removing;
    store()->checkpoint();
    store()->updateProject(m_project, [&](Project &p) {
        auto members = p.halvo();
        std::erase_if(members, [&](const HalvoMember &m) { return m.id == id; });
        p.setHalvo(std::move(members));
    });
    cancelRemoval();
}

void StaffEditorModel::startMerge(const QString &targetID, const QString &otherID)
{
    const auto target = parseId(targetID);
    const auto other = parseId(otherID);
    if (target && other)
        m_merging = std::pair(*target, *other);
    Q_EMIT pendingChanged();
    Q_EMIT changed();
}

void StaffEditorModel::cancelMerge()
{
    m_merging.reset();
    Q_EMIT pendingChanged();
    Q_EMIT changed();
}

void StaffEditorModel::confirmMerge()
{
    if (!store() || !m_merging)
        return;
    const auto [target, other] = *m_merging;
    const bool inEnglish = english();
    store()->checkpoint();
    store()->updateProject(m_project, [&](Project &p) { p.mergeHalvoMember(other, target, inEnglish); });
    cancelMerge();
}

bool StaffEditorModel::finishEditing() { return store() && store()->flush(); }

QVariantMap StaffEditorModel::texts() const
{
    return {
        {QStringLiteral("heading"), pick("剧组人员", "Halvo")},
        {QStringLiteral("edit"), pick("编辑", "Edit")},
        {QStringLiteral("done"), pick("完成", "Done")},
        {QStringLiteral("editLabel"), pick("编辑剧组人员", "Edit halvo")},
        {QStringLiteral("doneLabel"), pick("完成并收起人员编辑", "Done editing halvo")},
        {QStringLiteral("add"), pick("添加人员", "Add halvo member")},
        {QStringLiteral("director"), pick("导演", "Director")},
        {QStringLiteral("namePlaceholder"), pick("姓名", "Name")},
        {QStringLiteral("directorName"), pick("导演姓名", "Director name")},
        {QStringLiteral("name"), pick("姓名", "Name")},
        {QStringLiteral("enterName"), pick("输入姓名", "Enter name")},
        {QStringLiteral("remove"), pick("移除人员", "Remove halvo member")},
        {QStringLiteral("removeQuestion"),
         pick(
             "从项目移除这位人员？已有通告会在下次同步项目人员时移除此人。",
             "Remove this project person? Existing call sheets remove this person when you next sync project people.")},
        {QStringLiteral("cancel"), pick("取消", "Cancel")},
        {QStringLiteral("roles"), pick("职位", "Roles")},
        {QStringLiteral("chooseRoles"), pick("选择职位，可多选", "Choose multiple roles")},
        {QStringLiteral("rolesHeading"), pick("职位（可多选）", "Roles (multiple allowed)")},
        {QStringLiteral("customPlaceholder"),
         pick("输入自定义职位，可用 / 分隔", "Enter custom roles, separated by /")},
        {QStringLiteral("customLabel"), pick("自定义职位名称", "Custom role name")},
        {QStringLiteral("mergeQuestion"), pick("确认这两条记录是同一人？", "Are these two records the same person?")},
        {QStringLiteral("mergeConfirm"), pick("合并人员与所有职位", "Merge person and all roles")},
        {QStringLiteral("mergeCaution"),
         pick("同名未必是同一人。确认为同一人后，可合并记录并保留多个职位。",
              "A shared name does not guarantee the same person. Merge only confirmed duplicates to keep all roles on "
              "one person.")},
        {QStringLiteral("hint"),
         pick("先填姓名，再选择一个或多个职位，同一职位也可有多人。电话、邮箱和备注会带入新通告；已有通告点「同步项目人"
              "员」同步新增、修改和删除，本单独立添加的人员与其余手动安排保留。",
              "Enter a name, then choose one or more roles. Multiple people may share a role. Contacts carry into new "
              "sheets; Sync project people reconciles additions, edits and deletions. Day-only people and other manual "
              "arrangements are kept.")},
        {QStringLiteral("phone"), pick("电话", "Phone")},
        {QStringLiteral("email"), pick("邮箱", "Email")},
        {QStringLiteral("personNotes"), pick("人员备注", "Person notes")},
    };
}

} // namespace halvo::pages
