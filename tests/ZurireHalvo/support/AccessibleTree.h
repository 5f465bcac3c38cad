#pragma once

#include <QAccessible>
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

    bool interactive() const;
    std::string describe() const;
};

// Turns accessibility on (no bridge is needed: the tree is read in-process) and reads the
// window's tree, depth first.
std::vector<AccessibleNode> accessibleTree(QWindow *window);
// The same from one object down (a widget dialog, whose window offers no children).
std::vector<AccessibleNode> accessibleTree(QObject *root);

// The faults of a tree a screen reader would meet: an interactive item without a name, and an
// item exposed although it is not shown (hidden, or inside something hidden or transparent;
// scrolled out of view is not a fault). Empty when there are none.
std::vector<std::string> accessibilityFaults(QWindow *window);

// Runs the accessible Press action of the object's interface; false when it has none.
bool pressAccessibly(QObject *object);

} // namespace halvo::test
