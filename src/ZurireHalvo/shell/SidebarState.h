#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "TreeRowModel.h"
#include "model/Records.h"
#endif

#include <QObject>
#include <QString>

#include <set>

namespace halvo::shell {

class ShellStore;

// The sidebar outline's state for QML: which nodes are open, whether their last change is one
// the sidebar animates (a disclosure toggle, Expand all, Collapse) rather than a node opened by
// navigating or creating, and the rows as a list model. The root view builds the rows and sets
// them after every change it announces.
class SidebarState : public QObject {
    Q_OBJECT
    // The rows as a list model that reports each opened or closed node's rows alone.
    Q_PROPERTY(QObject *treeModel READ treeModel CONSTANT)
    Q_PROPERTY(bool treeAnimated READ treeAnimated NOTIFY treeAnimatedChanged)
public:
    explicit SidebarState(ShellStore &store, QObject *parent = nullptr) : QObject(parent), m_store(store) { }

    const std::set<Uuid> &expanded() const { return m_expanded; }
    QObject *treeModel() { return &m_treeModel; }
    TreeRowModel &rows() { return m_treeModel; }
    bool treeAnimated() const { return m_treeAnimated; }
    void setTreeAnimated(bool animated);
    // Opens a node without announcing it: a move of the route that follows does.
    void open(const Uuid &node) { m_expanded.insert(node); }

    Q_INVOKABLE void setExpanded(const QString &nodeID, bool open);
    Q_INVOKABLE void expandAll();
    Q_INVOKABLE void collapseAll();

Q_SIGNALS:
    void treeAnimatedChanged(); // before the rows change, so the list knows how to show it
    void expandedChanged();

private:
    ShellStore &m_store;
    std::set<Uuid> m_expanded;
    bool m_treeAnimated = false;
    TreeRowModel m_treeModel;
};

} // namespace halvo::shell
