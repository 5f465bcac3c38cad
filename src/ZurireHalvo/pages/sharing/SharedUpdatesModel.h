#pragma once

#include "SharingPageModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// The shared updates sheet of the shell's bell: one row per shared project with a waiting
// update (its title, who changed it), taken in per project or all at once, or fetched anew.
// Every value follows the store's shared state; the actions call the store's cloud client after
// the press returns and are offered only while the sync-availability rule allows them.
class SharedUpdatesModel : public SharingPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
public:
    explicit SharedUpdatesModel(QObject *parent = nullptr);

    // projectID, title, who; in the store's order of waiting updates.
    QVariantList rows() const;
    int count() const;
    bool available() const;
    bool syncing() const;
    QString detail() const;
    QVariantMap texts() const override;

    // The sheet was opened: fetch the sharing state anew.
    Q_INVOKABLE void shown() { check(); }
    Q_INVOKABLE void syncProject(const QString &projectID);
    Q_INVOKABLE void syncAll();
    Q_INVOKABLE void check();
};

} // namespace halvo::pages
