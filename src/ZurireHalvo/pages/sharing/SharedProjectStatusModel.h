#pragma once

#include "SharingPageModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// The sharing status card of one project's page, shown only while this account reaches the
// project through an active share: its role, the first five members, the project's waiting
// update, when the member status was last stored, the offline detail, and Sync and Refresh
// members under the sync-availability rule. Everything follows the store's shared state.
class SharedProjectStatusModel : public SharingPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(QString role READ role NOTIFY changed)
    Q_PROPERTY(bool membersLoaded READ membersLoaded NOTIFY changed)
    Q_PROPERTY(QVariantList members READ members NOTIFY changed)
    Q_PROPERTY(QString moreMembers READ moreMembers NOTIFY changed)
    Q_PROPERTY(QString update READ update NOTIFY changed)
    Q_PROPERTY(QString statusDate READ statusDate NOTIFY changed)
    Q_PROPERTY(QString offlineDetail READ offlineDetail NOTIFY changed)
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
public:
    static constexpr int shownMembers = 5;

    explicit SharedProjectStatusModel(QObject *parent = nullptr);

    bool visible() const;
    QString role() const;
    bool membersLoaded() const;
    // name (with " · You" for the signed-in account) and roleName of the first five members.
    QVariantList members() const;
    // The line under five rows when there are more members; empty otherwise.
    QString moreMembers() const;
    // "<who> updated this project" while the project has a waiting update; empty otherwise.
    QString update() const;
    // "Member status: <date>" once the overview was stored; empty otherwise.
    QString statusDate() const;
    // The sync detail while the last run failed ("offline"); empty otherwise.
    QString offlineDetail() const;
    bool available() const;
    QVariantMap texts() const override;

    // The card was shown or its project changed: fetch the sharing state anew, once per
    // project (nothing while the card shows nothing).
    Q_INVOKABLE void shown();
    Q_INVOKABLE void sync();
    Q_INVOKABLE void refreshMembers();

private:
    const SharedProjectOverview *overview() const;

    std::optional<Uuid> m_refreshed;
};

} // namespace halvo::pages
