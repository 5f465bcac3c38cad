#include "SharedProjectSheetModel.h"

#include "SharingTexts.h"

#include "RouteIds.h"
#include <QTimer>

namespace halvo::pages {

using sharing::Text;

namespace {

constexpr Text sheetTexts[] = {
    {"title", "Sharing & members", "共享与成员"},
    {"done", "Done", "完成"},
    {"private", "Private to this account", "仅此账号可用"},
    {"privateText",
     "Enable sharing, then add existing accounts as editors or viewers. Other private projects remain private.",
     "启用后可添加已有账号为编辑者或只读成员。其他私人项目不会共享。"},
    {"publish", "Enable sharing for this project…", "启用此项目共享…"},
    {"explanation",
     "Members use the same project. Choose Sync when notified of others’ updates. Offline edits and "
     "conflicting versions are retained; the server checks permissions.",
     "共享成员使用同一个项目。收到他人更新后点 Sync 合并；离线修改与不同版本保留，权限由服务器确认。"},
    {"caption",
     "Managing members requires a connection. Removing a member stops future sync; copies and backups "
     "already downloaded stay on that device.",
     "成员管理需要联网。移除成员会停止后续同步，无法收回对方已经下载的本机副本或备份。"},
    {"refresh", "Refresh status", "刷新状态"},
    {"permission", "Permission", "权限"},
    {"editor", "Editor", "可编辑"},
    {"viewer", "Viewer", "只读"},
    {"removeMember", "Remove member", "移除成员"},
    {"addHeading", "Add an existing sync account", "添加已有同步账号"},
    {"identityTitle", "Username or email", "用户名或邮箱"},
    {"memberPermission", "Member permission", "成员权限"},
    {"add", "Add member…", "添加成员…"},
    {"confirmTitle", "Confirm sharing change", "确认共享操作"},
    {"confirm", "Confirm", "确认"},
    {"cancel", "Cancel", "取消"},
};

} // namespace

SharedProjectSheetModel::SharedProjectSheetModel(QObject *parent) : SharingPageModel(parent)
{
    // The confirmation text follows the language.
    connect(this, &StorePageModel::changed, this, &SharedProjectSheetModel::pendingChanged);
}

std::optional<SharedProjectAccess> SharedProjectSheetModel::access() const
{
    return sharedState() ? sharedState()->access(project()) : std::nullopt;
}

QString SharedProjectSheetModel::projectTitle() const
{
    const auto record = store() ? store()->project(project()) : std::nullopt;
    return record ? QString::fromStdString(record->title) : QString();
}

QString SharedProjectSheetModel::state() const
{
    if (const auto a = access())
        return a->active ? QStringLiteral("shared") : QStringLiteral("removed");
    const bool hinted = sharedState() && sharedState()->hints().count(project());
    return hinted ? QStringLiteral("waiting") : QStringLiteral("private");
}

QString SharedProjectSheetModel::stateTitle() const
{
    const QString s = state();
    const bool en = english();
    if (s == QLatin1String("shared"))
        return sharing::roleName(QString::fromStdString(access()->role), en);
    if (s == QLatin1String("removed"))
        return en ? QStringLiteral("Access removed") : QStringLiteral("共享权限已移除");
    if (s == QLatin1String("waiting"))
        return en ? QStringLiteral("Waiting to verify shared access online") : QStringLiteral("等待联网确认共享权限");
    return sharing::pick(sheetTexts[2], en);
}

QString SharedProjectSheetModel::stateSymbol() const
{
    const auto a = access();
    return a && a->canEdit() ? QStringLiteral("person.2") : QStringLiteral("lock");
}

bool SharedProjectSheetModel::owner() const
{
    const auto a = access();
    return a && a->active && a->role == "owner";
}

QVariantList SharedProjectSheetModel::members() const
{
    QVariantList rows;
    if (state() != QLatin1String("shared"))
        return rows;
    const bool manager = owner();
    for (const SharedProjectMember &m : m_members) {
        if (!m.active)
            continue;
        rows.push_back(
            QVariantMap{{QStringLiteral("userID"), idText(m.userID)},
                        {QStringLiteral("name"), sharing::shownIdentity(m.identity)},
                        {QStringLiteral("roleName"), sharing::roleName(QString::fromStdString(m.role), english())},
                        {QStringLiteral("manageable"), manager && m.role != "owner"}});
    }
    return rows;
}

void SharedProjectSheetModel::setIdentity(const QString &text)
{
    if (m_identity == text)
        return;
    m_identity = text;
    Q_EMIT identityChanged();
}

void SharedProjectSheetModel::setRole(const QString &role)
{
    const QString chosen = role == QLatin1String("viewer") ? role : QStringLiteral("editor");
    if (m_role == chosen)
        return;
    m_role = chosen;
    Q_EMIT changed();
}

QString SharedProjectSheetModel::pending() const
{
    if (!m_pending)
        return {};
    switch (m_pending->kind) {
    case Kind::publish: return QStringLiteral("publish");
    case Kind::add: return QStringLiteral("add");
    case Kind::change: return QStringLiteral("change-") + idText(m_pending->member.userID);
    case Kind::remove: return QStringLiteral("remove-") + idText(m_pending->member.userID);
    }
    return {};
}

QString SharedProjectSheetModel::confirmation() const
{
    if (!m_pending)
        return {};
    const bool en = english();
    const QString name = sharing::shownIdentity(m_pending->member.identity);
    switch (m_pending->kind) {
    case Kind::publish:
        return en ? QStringLiteral("Create a shared space for this project. No other account is added yet.")
                  : QStringLiteral("启用当前项目的共享空间。尚不会添加其他账号。");
    case Kind::add:
        return en ? QStringLiteral("Give ") + m_identity + QLatin1Char(' ') + sharing::roleName(m_role, en)
                + QStringLiteral(" access to this project.")
                  : QStringLiteral("将 ") + m_identity + QStringLiteral(" 加为") + sharing::roleName(m_role, en)
                + QStringLiteral("，可访问此项目。");
    case Kind::change: return name + QStringLiteral(" → ") + sharing::roleName(m_pending->role, en);
    case Kind::remove:
        return en ? QStringLiteral("Remove ") + name + QStringLiteral(". Future sync stops; downloaded copies remain.")
                  : QStringLiteral("移除 ") + name + QStringLiteral("，停止后续同步；已下载副本仍保留。");
    }
    return {};
}

QVariantMap SharedProjectSheetModel::texts() const
{
    QVariantMap out = sharing::textMap(sheetTexts, english());
    out.insert(QStringLiteral("editorRole"), sharing::roleName(QStringLiteral("editor"), english()));
    out.insert(QStringLiteral("viewerRole"), sharing::roleName(QStringLiteral("viewer"), english()));
    return out;
}

const SharedProjectMember *SharedProjectSheetModel::memberOf(const QString &userID) const
{
    const auto id = parseId(userID);
    for (const SharedProjectMember &m : m_members)
        if (id && m.userID == *id)
            return &m;
    return nullptr;
}

void SharedProjectSheetModel::setPending(std::optional<Action> action)
{
    m_pending = std::move(action);
    Q_EMIT pendingChanged();
}

void SharedProjectSheetModel::askPublish() { setPending(Action{Kind::publish, {}, {}}); }
void SharedProjectSheetModel::askAdd() { setPending(Action{Kind::add, {}, {}}); }

void SharedProjectSheetModel::askChange(const QString &userID, const QString &role)
{
    if (const SharedProjectMember *m = memberOf(userID))
        setPending(Action{Kind::change, *m, role});
}

void SharedProjectSheetModel::askRemove(const QString &userID)
{
    if (const SharedProjectMember *m = memberOf(userID))
        setPending(Action{Kind::remove, *m, {}});
}

void SharedProjectSheetModel::cancel() { setPending(std::nullopt); }

void SharedProjectSheetModel::confirm()
{
    if (!m_pending)
        return;
    m_confirmed = m_pending;
    setPending(std::nullopt);
    QTimer::singleShot(0, this, &SharedProjectSheetModel::runAction);
}

void SharedProjectSheetModel::load() { QTimer::singleShot(0, this, &SharedProjectSheetModel::runLoad); }

} // namespace halvo::pages
