#pragma once

#ifndef Q_MOC_RUN
#include "store/HalvoStore.h"
#include "store/StoreWatch.h"
#endif

#include "CallSheetRows.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages::callsheet {

// One project's call sheets by shoot date (stored order kept on equal dates), each row with its
// date and details line; creating and deleting a sheet are one undo step each.
class CallSheetListModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(halvo::HalvoStore *store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(QString projectId READ projectId WRITE setProjectId NOTIFY changed)
    Q_PROPERTY(bool projectExists READ projectExists NOTIFY changed)
    Q_PROPERTY(bool english READ english NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(halvo::pages::callsheet::CallSheetRows *sheets READ sheets CONSTANT)
    Q_PROPERTY(bool deletionPending READ deletionPending NOTIFY deletionChanged)
public:
    explicit CallSheetListModel(QObject *parent = nullptr);

    HalvoStore *store() const { return m_store; }
    void setStore(HalvoStore *store);
    QString projectId() const;
    void setProjectId(const QString &id);
    bool projectExists() const;
    bool english() const { return m_store && m_store->preferences().english(); }
    QVariantMap texts() const;
    CallSheetRows *sheets() const { return m_sheets; }
    bool deletionPending() const { return m_removing.has_value(); }

    // A sheet for now, appended after a checkpoint; its id, or empty when refused.
    Q_INVOKABLE QString newSheet();
    Q_INVOKABLE void requestDeletion(const QString &sheetId);
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void cancelDeletion();
    Q_INVOKABLE bool exportPdf(const QString &sheetId);

Q_SIGNALS:
    void changed();
    void deletionChanged();

private:
    void refresh();
    const Project *project() const;

    QPointer<HalvoStore> m_store;
    StoreWatch m_watch;
    std::optional<Uuid> m_projectID;
    std::optional<Uuid> m_removing;
    CallSheetRows *m_sheets;
};

} // namespace halvo::pages::callsheet
