#pragma once

#include <QAccessible>
#include <QQuickItem>
#include <QString>
#include <QWindow>

#include <string>
#include <vector>

namespace halvo::test {

// One interface of a window's accessible tree, as a screen reader reads it.
struct AccessibleNode {
    QAccessible::Role role = QAccessible::NoRole;
    QAccessible::State state;
    QString name;
    QString objectName; // of the object behind the interface, when it has one
    QStringList actions;
    int depth = 0;
    QObject *object = nullptr;
    QAccessibleInterface *node = nullptr; // owned by QAccessible's cache while the object lives

    bool interactive() const;
    std::string describe() const;
};

// Turns accessibility on (no bridge is needed: the tree is read in-process) and reads the
// window's tree, depth first.
std::vector<AccessibleNode> accessibleTree(QWindow *window);
// The same from one object down (a widget dialog, whose window offers no children).
std::vector<AccessibleNode> accessibleTree(QObject *root);

// The faults of a tree a screen reader would meet, each kind by its own words: an interactive
// item without a name; an item exposed although it is not shown (hidden, or inside something
// hidden or transparent; scrolled out of view is not a fault); a button or menu entry whose
// accessible Press does not run its click; a control exposed as enabled while it is disabled;
// an open modal popup (sheet, alert) without a name, without the focus on one of its controls,
// letting Tab or Shift+Tab out, or with what is behind it still in the tree; a multi-line field
// that keeps Tab (but the script body, which Ctrl+Tab leaves); a masked field whose typed text
// the interface gives out, or that is not exposed as a password field; a button drawn as the
// chosen option but not exposed as checked or selected; the focus on nothing (no sheet open) or
// scrolled out of sight; a name that is only a number; two buttons side by side with one name;
// a disclosure without an expanded state; a scroll bar or menu without a name of its own (a menu
// named by one of its entries); a shown text that is in the tree neither itself nor in the
// name, value or description of the item around it. Probes that send keys give the focus back
// afterwards. Empty when there are none.
std::vector<std::string> accessibilityFaults(QWindow *window);

// Whether the item is inside the view of every scroller around it (an item taller than a
// view counts as in sight).
bool inSight(QQuickItem *item);

// Runs the accessible Press action of the object's interface; false when it has none.
bool pressAccessibly(QObject *object);

} // namespace halvo::test
