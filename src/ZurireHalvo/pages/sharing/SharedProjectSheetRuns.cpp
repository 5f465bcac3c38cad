#include "SharedProjectSheetModel.h"

#include "SharingTexts.h"

#include "cloud/HalvoCloudSync.h"
#include "sync/SyncStoreError.h"

#include <QPointer>

#include <exception>
#include <utility>

// The sheet's two operations, load and perform. The client's calls wait on a local event loop;
// the sheet may close meanwhile, so each step checks that the model is still there.
namespace halvo::pages {

namespace {

QString invalidSession() { return QString::fromUtf8(SyncStoreError::invalidSession().what()); }

} // namespace

void SharedProjectSheetModel::finish(const QString &message)
{
    m_message = message;
    m_busy = false;
    Q_EMIT changed();
}

// Reads the members of the project's active space; an entry missing or inactive empties the
// list when asked to, else keeps it. False (and the message set) when the read failed.
bool SharedProjectSheetModel::readMembers(bool emptyWithoutAccess)
{
    const auto a = access();
    if (!a || !a->active) {
        if (emptyWithoutAccess)
            m_members.clear();
        return true;
    }
    HalvoCloudSync *client = cloudClient();
    if (!client) {
        finish(invalidSession());
        return false;
    }
    QPointer<SharedProjectSheetModel> self(this);
    try {
        auto list = client->members(a->sharedID);
        if (self)
            m_members = std::move(list);
    } catch (const std::exception &e) {
        if (self)
            finish(QString::fromUtf8(e.what()));
        return false;
    }
    return bool(self);
}

void SharedProjectSheetModel::runLoad()
{
    if (m_busy)
        return;
    m_busy = true;
    Q_EMIT changed();
    HalvoCloudSync *client = cloudClient();
    if (!client)
        return finish(invalidSession());
    QPointer<SharedProjectSheetModel> self(this);
    client->refreshSharing();
    if (!self || !store() || !readMembers(true))
        return;
    finish(syncStatus()->state() == "offline" ? syncStatus()->detailText() : QString());
}

void SharedProjectSheetModel::runAction()
{
    if (!m_confirmed)
        return;
    const Action action = *std::exchange(m_confirmed, std::nullopt);
    perform(action);
}

void SharedProjectSheetModel::perform(const Action &action)
{
    if (m_busy)
        return;
    m_busy = true;
    Q_EMIT changed();
    if (!cloudClient())
        return finish(invalidSession());
    const auto a = access();
    if (action.kind != Kind::publish && !a)
        return finish(invalidSession());
    QPointer<SharedProjectSheetModel> self(this);
    try {
        call(action, a ? &*a : nullptr);
    } catch (const std::exception &e) {
        if (self)
            finish(QString::fromUtf8(e.what()));
        return;
    }
    if (!self || !store())
        return;
    if (action.kind == Kind::add)
        setIdentity(QString());
    if (readMembers(false))
        finish(english() ? QStringLiteral("Updated.") : QStringLiteral("已更新。"));
}

void SharedProjectSheetModel::call(const Action &action, const SharedProjectAccess *a)
{
    HalvoCloudSync &client = *cloudClient();
    switch (action.kind) {
    case Kind::publish: client.publishProject(project()); break;
    case Kind::add: client.setMember(a->sharedID, m_identity, m_role); break;
    case Kind::change:
        client.setMember(a->sharedID, QString::fromStdString(action.member.identity), action.role);
        break;
    case Kind::remove: client.removeMember(a->sharedID, action.member.userID); break;
    }
}

} // namespace halvo::pages
