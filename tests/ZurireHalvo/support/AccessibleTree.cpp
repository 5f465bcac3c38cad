#include "AccessibleTree.h"

#include "AccessibleItems.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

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
    seen.node = node;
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

bool enabled(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    return !item || item->isEnabled();
}

// Whether the accessible Press runs what a click runs: the design's interface does for every
// button, else only the item's own Accessible.onPressAction handler.
bool pressRuns(const AccessibleNode &node)
{
    if (!node.actions.contains(QAccessibleActionInterface::pressAction()))
        return false;
    if (design::isDesignAccessible(node.node))
        return true;
    struct Peek : QObject {
        using QObject::isSignalConnected;
    };
    for (QObject *child : node.object->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") != 0)
            continue;
        const QMetaObject *meta = child->metaObject();
        const QMetaMethod press = meta->method(meta->indexOfSignal("pressAction()"));
        return (child->*(&Peek::isSignalConnected))(press);
    }
    return false;
}

bool inside(const QQuickItem *item, const QQuickItem *container)
{
    return item && container && (item == container || container->isAncestorOf(item));
}

// Runs a probe that may move the focus, then gives the focus back where it was.
template<typename Probe>
auto keepingFocus(QQuickWindow *window, Probe probe)
{
    QPointer<QQuickItem> focus = window->activeFocusItem();
    auto result = probe();
    if (focus && window->activeFocusItem() != focus)
        focus->forceActiveFocus(Qt::OtherFocusReason);
    return result;
}

// The faults of an open modal popup (a sheet or an alert): it is unnamed, the focus is not on
// one of its controls, Tab or Shift+Tab leads out of it.
void sheetFaults(QQuickWindow *window, const QQuickItem *sheet, std::vector<std::string> &faults)
{
    const QString describe = sheet->objectName().isEmpty()
        ? QString::fromLatin1(sheet->metaObject()->className()) : sheet->objectName();
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(sheet));
    if (!node || node->text(QAccessible::Name).trimmed().isEmpty())
        faults.push_back("open sheet without a name: " + describe.toStdString());
    QQuickItem *focus = window->activeFocusItem();
    if (!inside(focus, sheet) || !focus->activeFocusOnTab()) {
        faults.push_back("open sheet without the focus on a control: " + describe.toStdString());
        return;
    }
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        const bool escaped = keepingFocus(window, [&] {
            for (int i = 0; i < 40; ++i) { // more than a sheet's controls
                QTest::keyClick(window, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                if (!inside(window->activeFocusItem(), sheet))
                    return true;
            }
            return false;
        });
        if (escaped)
            faults.push_back(std::string(key == Qt::Key_Tab ? "Tab" : "Shift+Tab") + " leaves the open sheet: "
                             + describe.toStdString());
    }
}

// A multi-line editor that keeps Tab: Tab types into it instead of moving on. Only the script
// body keeps it, and Ctrl+Tab leaves that one.
bool keepsTab(QQuickWindow *window, QQuickItem *editor)
{
    bool scriptBody = false;
    for (QQuickItem *i = editor; i; i = i->parentItem())
        scriptBody = scriptBody || i->objectName() == QStringLiteral("script-editor");
    return keepingFocus(window, [&] {
        const QString before = editor->property("text").toString();
        editor->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Tab, scriptBody ? Qt::ControlModifier : Qt::NoModifier);
        return editor->hasActiveFocus() || editor->property("text").toString() != before;
    });
}

// A masked field that gives its typed text to the accessibility interface, or does not say
// it is a password field.
bool passwordReadable(const AccessibleNode &node)
{
    const QVariant echo = node.object ? node.object->property("echoMode") : QVariant();
    if (!echo.isValid() || echo.toInt() == 0 || !node.node)
        return false;
    const QString typed = node.object->property("text").toString();
    QAccessibleTextInterface *text = node.node->textInterface();
    const QString exposed = node.node->text(QAccessible::Value) + (text ? text->text(0, text->characterCount()) : QString());
    return !node.state.passwordEdit || (!typed.isEmpty() && exposed.contains(typed));
}

// A button drawn as the chosen option (its `selected`, `current` or `chosen` flag) that
// exposes no checked or selected state.
bool chosenWithoutState(const AccessibleNode &node)
{
    if (!node.object || !node.object->inherits("QQuickAbstractButton"))
        return false;
    for (const char *name : {"selected", "current", "chosen"}) {
        const QVariant chosen = node.object->property(name);
        if (chosen.typeId() == QMetaType::Bool)
            return chosen.toBool() && !node.state.checked && !node.state.selected;
    }
    return false;
}

} // namespace

bool inSight(QQuickItem *item)
{
    for (QQuickItem *scroller = item->parentItem(); scroller; scroller = scroller->parentItem()) {
        if (!scroller->inherits("QQuickFlickable"))
            continue;
        auto *content = scroller->property("contentItem").value<QQuickItem *>();
        const QRectF rect = item->mapRectToItem(content, item->boundingRect());
        const qreal y = scroller->property("contentY").toReal();
        if (content && rect.height() <= scroller->height() && (rect.top() < y - 0.5 || rect.bottom() > y + scroller->height() + 0.5))
            return false;
    }
    return true;
}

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
    auto *quick = qobject_cast<QQuickWindow *>(window);
    const QQuickItem *sheet = quick ? design::openSheet(quick) : nullptr;
    if (sheet)
        sheetFaults(quick, sheet, faults);
    else if (quick) {
        QQuickItem *focus = quick->activeFocusItem();
        if (!focus || focus == quick->contentItem() || focus->inherits("QQuickContentItem") || !focus->isVisible())
            faults.push_back("the focus is on nothing");
        else if (!inSight(focus))
            faults.push_back("the focused item is scrolled out of sight: " + focus->objectName().toStdString());
    }
    for (const AccessibleNode &node : accessibleTree(window)) {
        auto *item = qobject_cast<QQuickItem *>(node.object);
        bool inPopup = false; // a menu opened over the sheet
        for (QQuickItem *i = item; i && !inPopup; i = i->parentItem())
            inPopup = i->inherits("QQuickPopupItem");
        if (sheet && item && !inside(item, sheet) && !item->isAncestorOf(sheet) && !inPopup)
            faults.push_back("exposed behind an open sheet: " + node.describe());
        else if (node.state.invisible || !shown(node.object))
            faults.push_back("exposed while not shown: " + node.describe());
        else if (node.interactive() && node.name.trimmed().isEmpty())
            faults.push_back("no name: " + node.describe());
        else if (node.interactive() && !enabled(node.object) && !node.state.disabled)
            faults.push_back("exposed as enabled while disabled: " + node.describe());
        else if (node.object && node.object->inherits("QQuickAbstractButton") && enabled(node.object)
                 && !pressRuns(node))
            faults.push_back("Press does not click: " + node.describe());
        else if (chosenWithoutState(node))
            faults.push_back("a chosen option exposed as not chosen: " + node.describe());
        else if (passwordReadable(node))
            faults.push_back("a password field readable in clear: " + node.describe());
        else if (item && item->inherits("QQuickTextEdit") && !item->property("readOnly").toBool()
                 && item->activeFocusOnTab() && item->isEnabled() && keepsTab(quick, item))
            faults.push_back("a multi-line field keeps Tab: " + node.describe());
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
