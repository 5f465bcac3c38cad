#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "RouteIds.h"
#include "store/HalvoStore.h"
#include "store/StoreWatch.h"
#endif

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// The base of a page's model: the store it reads through on every change (`changed` follows
// each change of the library and of the interface language), the page's fixed texts in the
// interface language, and `navigate` for the routes its actions lead to (the page hands them to
// the shell, which saves first). Subclasses hold record ids, never copies of records.
class StorePageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(halvo::HalvoStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool english READ english NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
public:
    explicit StorePageModel(QObject *parent = nullptr) : QObject(parent) { }

    HalvoStore *store() const { return m_store; }
    void setStore(HalvoStore *store);
    bool english() const { return m_store && m_store->preferences().english(); }
    virtual QVariantMap texts() const { return {}; }

Q_SIGNALS:
    void storeChanged();
    void changed();
    void navigate(const QString &route);

protected:
    // Re-reads what the model shows; runs before `changed` on every change.
    virtual void refresh() { }
    void notify();
    QString pick(const char *zh, const char *en) const { return QString::fromUtf8(english() ? en : zh); }

private:
    QPointer<HalvoStore> m_store;
    StoreWatch m_watch;
};

} // namespace halvo::pages
