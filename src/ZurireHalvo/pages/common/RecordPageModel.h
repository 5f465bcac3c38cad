#pragma once

#ifndef Q_MOC_RUN
#include "RouteIds.h"
#include "store/HalvoStore.h"
#include "store/StoreWatch.h"
#endif

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// The base of a record page's model: the store and the route it shows (ids only, never copies
// of records). `changed` fires whenever the library, the language or the sharing rules change,
// and after every write the page makes, also a refused one, so that bound fields show the
// stored value again. Subclasses read their record anew in every getter.
//     ShotPageModel { store: PageServices.store; routeKey: page.routeKey }
class RecordPageModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(halvo::HalvoStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString routeKey READ routeKey WRITE setRouteKey NOTIFY routeKeyChanged)
    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(bool english READ english NOTIFY changed)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
public:
    explicit RecordPageModel(QObject *parent = nullptr);

    HalvoStore *store() const { return m_store; }
    void setStore(HalvoStore *store);
    QString routeKey() const { return m_routeKey; }
    void setRouteKey(const QString &key);
    QString language() const;
    bool english() const;
    // The sharing rules let this account edit the route's project.
    bool canEdit() const;
    bool canUndo() const;
    const RouteIds &ids() const { return m_ids; }

    Q_INVOKABLE void undo();

Q_SIGNALS:
    void storeChanged();
    void routeKeyChanged();
    void changed();
    // The interface language changed: the fixed texts of the page.
    void textsChanged();

protected:
    // English or Chinese by the store's language.
    QString tr2(const char *english, const char *chinese) const;
    const Project *findProject() const;
    const Act *findAct() const;
    const Shot *findShot() const;
    // The project adopts first-used values of its blank inherited parameters, through the
    // store; nothing when the record is gone or nothing would change (the parameters editor
    // finishes also while its page is torn down, and a page going must not edit the library).
    void recordDefaults(bool recordPresent, const Parameters &values);
    // A new shot after the route's shot and a new take of it, made for the shot and take pages:
    // the route of what the store made, empty when it made nothing (the gate refused, the shot
    // is gone or cancelled), and no checkpoint then.
    QString insertShotForEditing();
    QString addTakeToShot();
    // Re-announces every value: after each write, whether the store took it or not.
    void written() { Q_EMIT changed(); }
    // What the page shows of the library, compared after each change of the store so that a
    // page whose values stayed the same is not re-read (a keystroke elsewhere wakes every
    // page's bindings otherwise); an invalid value (the default) announces every change.
    virtual QVariant shownState() const { return {}; }

private:
    void libraryMoved();

private:
    QPointer<HalvoStore> m_store;
    StoreWatch m_watch;
    QString m_routeKey;
    RouteIds m_ids;
    QVariant m_shownState;
};

} // namespace halvo::pages
