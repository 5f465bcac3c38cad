#pragma once

#include "SharingPageModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace halvo::pages {

// The sharing sheet of one project: how it is shared (private, waiting, removed or shared with
// this account's role), the active members and, for an owner, the controls that publish the
// project, add an account and change or remove a member. Every change waits for confirmation
// and runs behind the busy flag, one at a time, through the store's cloud client; the state
// section follows the store's access list and hints by itself.
class SharedProjectSheetModel : public SharingPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString projectTitle READ projectTitle NOTIFY changed)
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString stateTitle READ stateTitle NOTIFY changed)
    Q_PROPERTY(QString stateSymbol READ stateSymbol NOTIFY changed)
    Q_PROPERTY(bool owner READ owner NOTIFY changed)
    Q_PROPERTY(QVariantList members READ members NOTIFY changed)
    Q_PROPERTY(QString identity READ identity WRITE setIdentity NOTIFY identityChanged)
    Q_PROPERTY(QString role READ role WRITE setRole NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY identityChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString pending READ pending NOTIFY pendingChanged)
    Q_PROPERTY(QString confirmation READ confirmation NOTIFY pendingChanged)
    Q_PROPERTY(bool pendingDestructive READ pendingDestructive NOTIFY pendingChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
public:
    explicit SharedProjectSheetModel(QObject *parent = nullptr);

    QString projectTitle() const;
    // "private", "waiting", "removed" or "shared".
    QString state() const;
    QString stateTitle() const;
    QString stateSymbol() const;
    bool owner() const;
    // The active members: userID, name, roleName, manageable (a Permission menu is offered).
    QVariantList members() const;
    const QString &identity() const { return m_identity; }
    void setIdentity(const QString &text);
    const QString &role() const { return m_role; }
    void setRole(const QString &role);
    bool canAdd() const { return !m_identity.trimmed().isEmpty(); }
    bool busy() const { return m_busy; }
    const QString &message() const { return m_message; }
    // The identifier of the change waiting for confirmation: "publish", "add",
    // "change-<userID>", "remove-<userID>"; empty when none.
    QString pending() const;
    QString confirmation() const;
    bool pendingDestructive() const { return m_pending && m_pending->kind == Kind::remove; }
    QVariantMap texts() const override;

    // Refreshes the sharing state and the members (after the press returns).
    Q_INVOKABLE void load();
    Q_INVOKABLE void askPublish();
    Q_INVOKABLE void askAdd();
    Q_INVOKABLE void askChange(const QString &userID, const QString &role);
    Q_INVOKABLE void askRemove(const QString &userID);
    // Clears the pending change and carries it out (after the press returns).
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

    // The same work, run now; tests call these directly.
    void runLoad();
    void runAction();

Q_SIGNALS:
    void identityChanged();
    void pendingChanged();

private:
    enum class Kind { publish, add, change, remove };
    struct Action {
        Kind kind;
        SharedProjectMember member;
        QString role;
    };

    std::optional<SharedProjectAccess> access() const;
    const SharedProjectMember *memberOf(const QString &userID) const;
    void setPending(std::optional<Action> action);
    void perform(const Action &action);
    void call(const Action &action, const SharedProjectAccess *access);
    bool readMembers(bool emptyWithoutAccess);
    void finish(const QString &message);

    std::vector<SharedProjectMember> m_members;
    QString m_identity;
    QString m_role = QStringLiteral("editor");
    bool m_busy = false;
    QString m_message;
    std::optional<Action> m_pending;
    std::optional<Action> m_confirmed;
};

} // namespace halvo::pages
