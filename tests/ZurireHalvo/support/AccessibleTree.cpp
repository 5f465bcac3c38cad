#include "AccessibleTree.h"

#include <QQuickItem>

namespace halvo::test {

namespace {

void walk(QAccessibleInterface *node, int depth, std::vector<AccessibleNode> &out)
{
    if (!node || !node->isValid() || depth > 64)
        return;
    AccessibleNode seen;
    seen.role = node->role();
    seen.state = node->state();
    seen.name = node->text(QAccessible::Name);
    seen.depth = depth;
    seen.object = node->object();
    if (seen.object)
        seen.objectName = seen.object->objectName();
    if (QAccessibleActionInterface *actions = node->actionInterface())
        seen.actions = actions->actionNames();
    out.push_back(seen);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), depth + 1, out);
}

// Whether the item behind a node is drawn: it and every ancestor visible with some opacity.
bool shown(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item)
        return true;
    for (QQuickItem *i = item; i; i = i->parentItem())
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    return true;
}

} // namespace

bool AccessibleNode::interactive() const
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Heading:
        return true;
    default:
        return !actions.isEmpty();
    }
}

std::string AccessibleNode::describe() const
{
    QString text = QStringLiteral("role %1").arg(int(role));
    if (!objectName.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(objectName);
    if (object)
        text += QStringLiteral(" (%1)").arg(QString::fromLatin1(object->metaObject()->className()));
    if (!name.isEmpty())
        text += QStringLiteral(" named \"%1\"").arg(name);
    return text.toStdString();
}

std::vector<AccessibleNode> accessibleTree(QWindow *window)
{
    QAccessible::setActive(true);
    std::vector<AccessibleNode> nodes;
    walk(QAccessible::queryAccessibleInterface(window), 0, nodes);
    return nodes;
}

std::vector<AccessibleNode> accessibleTree(QObject *root)
{
    QAccessible::setActive(true);
    std::vector<AccessibleNode> nodes;
    walk(QAccessible::queryAccessibleInterface(root), 0, nodes);
    return nodes;
}

std::vector<std::string> accessibilityFaults(QWindow *window)
{
    std::vector<std::string> faults;
    for (const AccessibleNode &node : accessibleTree(window)) {
        if (node.state.invisible || !shown(node.object))
            faults.push_back("exposed while not shown: " + node.describe());
        else if (node.interactive() && node.name.trimmed().isEmpty())
            faults.push_back("no name: " + node.describe());
    }
    return faults;
}

bool pressAccessibly(QObject *object)
{
    QAccessible::setActive(true);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(object);
    QAccessibleActionInterface *actions = node ? node->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace halvo::test
