#pragma once

#ifndef Q_MOC_RUN
#include "store/HalvoStore.h"
#include "store/StoreWatch.h"
#endif

#include "CallSheetSyncReport.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace halvo::pages::callsheet {

// The people-sync button: enablement, the run and the report it presents.
class CallSheetSync : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(halvo::HalvoStore *store READ store WRITE setStore NOTIFY stateChanged)
    Q_PROPERTY(QString projectId READ projectId WRITE setProjectId NOTIFY stateChanged)
    Q_PROPERTY(QString sheetId READ sheetId WRITE setSheetId NOTIFY stateChanged)
    Q_PROPERTY(bool editable READ editable WRITE setEditable NOTIFY stateChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY stateChanged)
    Q_PROPERTY(bool english READ english NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY stateChanged)
    Q_PROPERTY(halvo::pages::callsheet::CallSheetSyncReport *report READ report NOTIFY reportChanged)
public:
    explicit CallSheetSync(QObject *parent = nullptr);

    HalvoStore *store() const { return m_store; }
    void setStore(HalvoStore *store);
    QString projectId() const;
    void setProjectId(const QString &id);
    QString sheetId() const;
    void setSheetId(const QString &id);
    bool editable() const { return m_editable; }
    void setEditable(bool editable);
    bool enabled() const;
    bool english() const { return m_store && m_store->preferences().english(); }
    QVariantMap texts() const;
    CallSheetSyncReport *report() const { return m_report; }

    // Syncs and saves; true when the report opened.
    Q_INVOKABLE bool run();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void stateChanged();
    void reportChanged();

private:
    QPointer<HalvoStore> m_store;
    StoreWatch m_watch;
    std::optional<Uuid> m_projectID;
    std::optional<Uuid> m_sheetID;
    bool m_editable = true;
    QPointer<CallSheetSyncReport> m_report;
};

} // namespace halvo::pages::callsheet
