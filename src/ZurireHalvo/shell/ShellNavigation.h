#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "KeyedRowsModel.h"
#include "Navigator.h"
#include "PropertyAnnouncer.h"
#include "TitleCut.h"
#endif

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

namespace halvo::shell {

class ShellStore;

// The route the window shows, its back history and the breadcrumbs to it, for QML
// (`shell.navigation`). Moves go through its `Navigator`, which saves first; the root view
// makes them and announces what follows from them.
class ShellNavigation : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString routeKey READ routeKey NOTIFY routeChanged)
    Q_PROPERTY(QString routeKind READ routeKind NOTIFY routeChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
    Q_PROPERTY(int historyLength READ historyLength NOTIFY historyLengthChanged)
    Q_PROPERTY(QVariantList crumbs READ crumbList NOTIFY crumbsChanged)
    // The same trail keyed by route ("id", "route", "title", "current"): a renamed record
    // changes its own crumb only.
    Q_PROPERTY(QObject *crumbModel READ crumbModel CONSTANT)

public:
    explicit ShellNavigation(ShellStore &store, QObject *parent = nullptr);

    Navigator &navigator() { return m_navigator; }
    const Route &route() const { return m_navigator.route(); }
    QString routeKey() const { return route().key(); }
    QString routeKind() const { return Route::kindName(route().kind); }
    bool canGoBack() const { return m_navigator.canGoBack(); }
    int historyLength() const { return int(m_navigator.history().size()); }
    QVariantList crumbList() const;
    std::vector<QVariantMap> crumbRows() const;
    QObject *crumbModel() { return &m_crumbModel; }

    // Each answers whether the route changed, and announces it when it did.
    bool go(const Route &target);
    bool goBack();
    // After a library change: drops routes whose records are gone.
    bool prune();
    // Announces a move made through `navigator()` when `changed`; answers `changed`.
    bool moved(bool changed);
    // Announces the crumbs, back button and history that changed since the last call.
    void update() { m_announcer.update(); }

Q_SIGNALS:
    void routeChanged();
    void canGoBackChanged();
    void historyLengthChanged();
    void crumbsChanged();

private:
    ShellStore &m_store;
    Navigator m_navigator;
    pages::KeyedRowsModel m_crumbModel{{"id", "route", "title", "current"}};
    mutable TitleCuts m_crumbTitles; // the long titles of the crumbs, as cut
    pages::PropertyAnnouncer m_announcer;
};

} // namespace halvo::shell
