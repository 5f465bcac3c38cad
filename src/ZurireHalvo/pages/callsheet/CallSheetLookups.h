#pragma once

// What the call sheet workspace keeps about lookups for as long as it is shown: the scheduling
// of its locations' lookups and which location cards show their sun and hospital details. The
// editor window creates one beside its workspace; the locations tab reads and drives it.

#ifndef Q_MOC_RUN
#include "platform/LocationLookup.h"
#include "platform/LookupConfiguration.h"
#endif

#include "CallSheetWorkspace.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <set>

namespace halvo::pages::callsheet {

class CallSheetLookupScheduler;

class CallSheetLookups : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(halvo::pages::callsheet::CallSheetWorkspace *workspace READ workspace WRITE setWorkspace NOTIFY
                   workspaceChanged)
    // False while the workspace is off screen: every lookup is stopped.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit CallSheetLookups(QObject *parent = nullptr);
    ~CallSheetLookups() override;

    CallSheetWorkspace *workspace() const { return m_workspace; }
    void setWorkspace(CallSheetWorkspace *workspace);
    bool active() const { return m_active; }
    void setActive(bool active);

    Q_INVOKABLE bool busy(const QString &siteId) const;
    Q_INVOKABLE QString message(const QString &siteId) const;
    Q_INVOKABLE bool hasMessage(const QString &siteId) const;
    Q_INVOKABLE void startLookup(const QString &siteId);
    Q_INVOKABLE bool expanded(const QString &siteId) const { return m_expanded.count(siteId) > 0; }
    Q_INVOKABLE void setExpanded(const QString &siteId, bool open);

    CallSheetLookupScheduler *scheduler() const { return m_scheduler.get(); }

    // The service every workspace uses: the open services of the configuration until a test
    // puts its own in place (not owned; null restores the default).
    static LocationLookup &service();
    static void useService(LocationLookup *service);
    static const LookupConfiguration &configuration();
    static void useConfiguration(const LookupConfiguration &config);

Q_SIGNALS:
    void workspaceChanged();
    void activeChanged();
    // busy, a message or an expanded card changed.
    void changed();

private:
    void rebuild();

    QPointer<CallSheetWorkspace> m_workspace;
    std::unique_ptr<CallSheetLookupScheduler> m_scheduler;
    bool m_active = true;
    std::set<QString> m_expanded;
};

} // namespace halvo::pages::callsheet
