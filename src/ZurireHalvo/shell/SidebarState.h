#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "PropertyAnnouncer.h"
#include "TitleCut.h"
#include "TreeRowModel.h"
#include "model/Records.h"
#endif

#include <QObject>
#include <QString>
#include <QVariantList>

#include <set>

namespace halvo::shell {

class ShellNavigation;
class ShellStore;

// The sidebar for QML (`shell.sidebar`): its fixed rows (`navRows`) and the project outline
// (`treeRows`, also as a list model), which nodes of the outline are open and whether their
// last change is one the sidebar animates (a disclosure toggle, Expand all, Collapse) rather
// than a node opened by navigating or creating. A click on an outline row (`openTree`) moves
// the route and opens the row's node. The root view calls `update` after every change it
// announces: the rows are built again and each property follows through its own signal, only
// when its value changed.
class SidebarState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList navRows READ navRowList NOTIFY navRowsChanged)
    Q_PROPERTY(QVariantList treeRows READ treeRowList NOTIFY treeRowsChanged)
    // The rows as a list model that reports each opened or closed node's rows alone.
    Q_PROPERTY(QObject *treeModel READ treeModel CONSTANT)
    Q_PROPERTY(bool treeAnimated READ treeAnimated NOTIFY treeAnimatedChanged)
public:
    SidebarState(ShellStore &store, ShellNavigation &navigation, QObject *parent = nullptr);

    const std::set<Uuid> &expanded() const { return m_expanded; }
    QVariantList navRowList() const;
    // The outline's rows for the library, open nodes and route as they are now.
    QVariantList treeRowList() const;
    QObject *treeModel() { return &m_treeModel; }
    bool treeAnimated() const { return m_treeAnimated; }
    void setTreeAnimated(bool animated);
    // Opens a node without announcing it: a move of the route that follows does.
    void open(const Uuid &node) { m_expanded.insert(node); }
    // Builds the rows again and announces those that changed since the last call.
    void update();

    // A click on an outline row: on the page shown it opens or closes the node; elsewhere it
    // moves there and opens the node when the move went through.
    Q_INVOKABLE void openTree(const QString &routeKey, const QString &nodeID);
    Q_INVOKABLE void setExpanded(const QString &nodeID, bool open);
    Q_INVOKABLE void expandAll();
    Q_INVOKABLE void collapseAll();

Q_SIGNALS:
    void navRowsChanged();
    void treeRowsChanged();
    void treeAnimatedChanged(); // before the rows change, so the list knows how to show it
    // The open nodes changed, or a click on a row moved the route: the root view announces
    // what follows.
    void changed();

private:
    ShellStore &m_store;
    ShellNavigation &m_navigation;
    std::set<Uuid> m_expanded;
    bool m_treeAnimated = false;
    TreeRowModel m_treeModel;
    mutable TitleCuts m_rowTitles; // the long titles of the rows, as cut
    pages::PropertyAnnouncer m_announcer;
};

} // namespace halvo::shell
