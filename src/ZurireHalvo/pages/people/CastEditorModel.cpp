#include "CastEditorModel.h"

#include "StaffEditorModel.h"

#include <algorithm>

namespace halvo::pages {

namespace {
QString q(const std::string &text) { return QString::fromStdString(text); }
} // namespace

CastEditorModel::CastEditorModel(QObject *parent)
    : StorePageModel(parent), m_members({QStringLiteral("character"), QStringLiteral("actor"), QStringLiteral("phone"),
                                         QStringLiteral("email"), QStringLiteral("notes"), QStringLiteral("roleLine"),
                                         QStringLiteral("nameLine"), QStringLiteral("contact")})
{
}

void CastEditorModel::setProjectText(const QString &id)
{
    m_project = parseId(id).value_or(Uuid());
    Q_EMIT projectChanged();
    notify();
}

QVariantMap CastEditorModel::memberRow(const CastMember &m) const
{
    return {{QStringLiteral("id"), idText(m.id)},
            {QStringLiteral("character"), q(m.character)},
            {QStringLiteral("actor"), q(m.actor)},
            {QStringLiteral("phone"), q(m.phone())},
            {QStringLiteral("email"), q(m.email())},
            {QStringLiteral("notes"), q(m.notes())},
            {QStringLiteral("roleLine"),
             hasVisibleText(m.character) ? q(m.character) : pick("角色待填写", "Character not set")},
            {QStringLiteral("nameLine"), hasVisibleText(m.actor) ? q(m.actor) : pick("演员待定", "Not cast yet")},
            {QStringLiteral("contact"), contactValue(m.contact())}};
}

void CastEditorModel::refresh()
{
    std::vector<QVariantMap> rows;
    if (const auto p = store() ? store()->project(m_project) : std::nullopt)
        for (const CastMember &m : p->cast())
            rows.push_back(memberRow(m));
    m_members.apply(rows);
}

void CastEditorModel::setField(const QString &memberID, const QString &key, const QString &text)
{
    const auto id = parseId(memberID);
    if (!store() || !id)
        return;
    const std::string value = text.toStdString();
    store()->updateProject(m_project, [&](Project &p) {
        auto cast = p.cast();
        const auto m = std::find_if(cast.begin(), cast.end(), [&](const CastMember &e) { return e.id == *id; });
        if (m == cast.end())
            return;
        if (key == QLatin1String("character"))
            m->character = value;
        else if (key == QLatin1String("actor"))
            m->actor = value;
        else if (key == QLatin1String("phone"))
            m->setPhone(value);
        else if (key == QLatin1String("email"))
            m->setEmail(value);
        else if (key == QLatin1String("notes"))
            m->setNotes(value);
        p.setCast(std::move(cast));
    });
}

void CastEditorModel::addMember()
{
    if (!store() || !store()->acceptCreation(HalvoCreationAction::in(HalvoCreationAction::Kind::cast, m_project)))
        return;
    store()->checkpoint();
    store()->updateProject(m_project, [](Project &p) {
        auto cast = p.cast();
        cast.push_back(CastMember::make({}, {}));
        p.setCast(std::move(cast));
    });
}

void CastEditorModel::requestRemoval(const QString &memberID)
{
    m_removing = parseId(memberID);
    Q_EMIT pendingChanged();
}

void CastEditorModel::cancelRemoval()
{
    m_removing.reset();
    Q_EMIT pendingChanged();
}

void CastEditorModel::confirmRemoval()
{
    if (!store() || !m_removing)
        return;
    const Uuid id = *m_removing;
    store()->checkpoint();
    store()->updateProject(m_project, [&](Project &p) {
        auto cast = p.cast();
        std::erase_if(cast, [&](const CastMember &m) { return m.id == id; });
        p.setCast(std::move(cast));
    });
    cancelRemoval();
}

bool CastEditorModel::finishEditing() { return store() && store()->flush(); }

QVariantMap CastEditorModel::texts() const
{
    return {
        {QStringLiteral("heading"), pick("演员表", "Cast")},
        {QStringLiteral("edit"), pick("编辑", "Edit")},
        {QStringLiteral("done"), pick("完成", "Done")},
        {QStringLiteral("editLabel"), pick("编辑演员表", "Edit cast")},
        {QStringLiteral("doneLabel"), pick("完成并收起演员编辑", "Done editing cast")},
        {QStringLiteral("empty"),
         pick("还没有演员信息，点编辑添加。", "No cast yet. Choose Edit to add characters and actors.")},
        {QStringLiteral("character"), pick("角色名", "Character")},
        {QStringLiteral("actor"), pick("演员姓名", "Actor name")},
        {QStringLiteral("remove"), pick("移除演员", "Remove cast member")},
        {QStringLiteral("removeQuestion"), pick("移除这条演员信息？", "Remove this cast entry?")},
        {QStringLiteral("cancel"), pick("取消", "Cancel")},
        {QStringLiteral("add"), pick("添加演员", "Add cast member")},
        {QStringLiteral("hint"),
         pick(
             "角色名可以写 A、B 或人物名字。演员尚未确定时可以先留空；一人饰演多角或同一角色有多位演员，都可分行填写。",
             "Use a character name or a label such as A or B. Leave the actor blank until cast. Add separate rows for "
             "multiple roles or actors.")},
        {QStringLiteral("phone"), pick("电话", "Phone")},
        {QStringLiteral("email"), pick("邮箱", "Email")},
        {QStringLiteral("personNotes"), pick("人员备注", "Person notes")},
    };
}

} // namespace halvo::pages
