#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "store/HalvoStore.h"
#endif
#include "cloud/AccountSync.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

namespace halvo::pages {

// What every page reaches from QML: the application store its models read and edit through,
// the store's account and sync service (the sync and sharing models take it), and the page
// built for a kind of route. One instance per engine; the store and the account are absent in
// windows built over a stand-in shell store.
class PageServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(halvo::HalvoStore *store READ store CONSTANT)
    Q_PROPERTY(halvo::AccountSync *account READ account CONSTANT)
    // The store's media files, for items that show media and nothing else.
    Q_PROPERTY(halvo::StoreMedia *media READ media CONSTANT)
public:
    explicit PageServices(HalvoStore *store, QObject *parent = nullptr);
    static PageServices *create(QQmlEngine *engine, QJSEngine *);

    HalvoStore *store() const { return m_store; }
    AccountSync *account() const { return m_account; }
    StoreMedia *media() const { return m_store ? &m_store->media() : nullptr; }

    // The page of a route kind ("shot", "take", ...); empty while that page is not built.
    Q_INVOKABLE QUrl pageUrl(const QString &routeKind) const;
    // Opens a Popup of this module (a file name such as "DrawingSheet.qml") in the window of
    // `from`, built in the engine's root context so that it outlives the page that opened it
    // (a page goes when its record does; a sheet holding unsaved work must not). The popup
    // destroys itself when it closes. Null when the file cannot be built.
    Q_INVOKABLE QObject *openDetached(const QString &file, QQuickItem *from, const QVariantMap &properties);

private:
    QPointer<HalvoStore> m_store;
    AccountSync *m_account = nullptr; // owned: a child of this object
    QPointer<QQmlEngine> m_engine;
};

// Registers the module's types and hands the engine's pages their store.
void initialiseEngine(QQmlEngine &engine, HalvoStore *store);

} // namespace halvo::pages
