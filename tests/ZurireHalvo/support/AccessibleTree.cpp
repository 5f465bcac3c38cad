#include "AccessibleTree.h"

#include "AccessibleItems.h"

#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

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

// A name a screen reader reads out as a bare figure ("0", "0 / 0", "12.5"): digits and the
// signs between them only. A time ("07:30") is words enough.
bool onlyNumber(const QString &name)
{
    static const QRegularExpression figure(QStringLiteral("^[\\d\\s/.,%+×·\u2212]+$"));
    return name.contains(QRegularExpression(QStringLiteral("\\d"))) && figure.match(name.trimmed()).hasMatch();
}

// The words of a text, for comparing what is shown with what is said: letters and digits,
// one space between words; symbols and punctuation ("▤", "·", "/") are not read as words.
QString words(QString text)
{
    for (QChar &c : text)
        if (!c.isLetterOrNumber())
            c = QLatin1Char(' ');
    return text.simplified();
}

QString plain(const QQuickItem *text)
{
    QString shown = text->property("text").toString();
    if (text->property("textFormat").toInt() != 0 && Qt::mightBeRichText(shown))
        shown = QTextDocumentFragment::fromHtml(shown).toPlainText();
    return words(shown);
}

// What a node says of itself: its name, value and description.
QString spoken(const AccessibleNode &node)
{
    QString text = node.name;
    if (node.node) {
        text += QLatin1Char(' ') + node.node->text(QAccessible::Value);
        text += QLatin1Char(' ') + node.node->text(QAccessible::Description);
    }
    return words(text);
}

// Whether a node from `at` down (it and what it holds) says `shown`: a label's words are said
// by the field it names.
bool saidWithin(const std::vector<AccessibleNode> &nodes, std::size_t at, const QString &shown)
{
    for (std::size_t i = at; i < nodes.size() && (i == at || nodes[i].depth > nodes[at].depth); ++i)
        if (spoken(nodes[i]).contains(shown))
            return true;
    return false;
}

// The shown texts that a screen reader does not reach: each must be in the tree itself, or be
// said by the name, value or description of the nearest item around it that is (a button says
// its label, a figure card its figure and label) or of something that item holds (a field says
// its label). A field's own placeholder is its business.
void textFaults(QQuickWindow *window, const QQuickItem *sheet, const std::vector<AccessibleNode> &nodes,
                std::vector<std::string> &faults)
{
    QHash<const QObject *, std::size_t> exposed;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].object)
            exposed.insert(nodes[i].object, i);
    std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        if (sheet && !inside(item, sheet) && !item->isAncestorOf(sheet)) {
            bool popup = false;
            for (QQuickItem *i = item; i && !popup; i = i->parentItem())
                popup = i->inherits("QQuickPopupItem");
            if (!popup && !item->inherits("QQuickOverlay"))
                return;
        }
        if (item->inherits("QQuickText") && item->width() > 0 && item->height() > 0) {
            const QString shown = plain(item);
            const QQuickItem *holder = item;
            while (holder && !exposed.contains(holder))
                holder = holder->parentItem();
            if (!shown.isEmpty() && holder != item) {
                const std::size_t at = holder ? exposed.value(holder) : 0;
                const AccessibleNode *node = holder ? &nodes[at] : nullptr;
                if (!node && !saidWithin(nodes, 0, shown))
                    faults.push_back("a shown text missing from the tree: \"" + shown.toStdString() + "\"");
                else if (node && node->role != QAccessible::EditableText && !spoken(*node).contains(shown)
                         && (node->interactive() || !saidWithin(nodes, at, shown)))
                    faults.push_back(std::string(node->interactive() ? "the name leaves out what it shows: "
                                                                     : "a shown text missing from the tree: ")
                                     + "\"" + shown.toStdString() + "\" in " + node->describe());
            }
        }
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(window->contentItem());
}

// The button just before a node among its parent's children, if that sibling is one.
const AccessibleNode *previousButton(const std::vector<AccessibleNode> &nodes, std::size_t at)
{
    for (std::size_t i = at; i-- > 0;) {
        if (nodes[i].depth < nodes[at].depth)
            return nullptr;
        if (nodes[i].depth == nodes[at].depth)
            return nodes[i].role == QAccessible::Button ? &nodes[i] : nullptr;
    }
    return nullptr;
}

// Whether a menu's name is the name of one of its entries.
bool namedByAnEntry(const std::vector<AccessibleNode> &nodes, std::size_t menu)
{
    for (std::size_t i = menu + 1; i < nodes.size() && nodes[i].depth > nodes[menu].depth; ++i)
        if (nodes[i].role == QAccessible::MenuItem && nodes[i].name == nodes[menu].name)
            return true;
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
    const std::vector<AccessibleNode> nodes = accessibleTree(window);
    for (std::size_t at = 0; at < nodes.size(); ++at) {
        const AccessibleNode &node = nodes[at];
        auto *item = qobject_cast<QQuickItem *>(node.object);
        bool inPopup = false; // a menu opened over the sheet
        for (QQuickItem *i = item; i && !inPopup; i = i->parentItem())
            inPopup = i->inherits("QQuickPopupItem");
        if (sheet && item && !inside(item, sheet) && !item->isAncestorOf(sheet) && !inPopup)
            faults.push_back("exposed behind an open sheet: " + node.describe());
        else if (node.state.invisible || !shown(node.object))
            faults.push_back("exposed while not shown: " + node.describe());
        else if ((node.interactive() || node.role == QAccessible::ScrollBar || node.role == QAccessible::PopupMenu)
                 && node.name.trimmed().isEmpty())
            faults.push_back("no name: " + node.describe());
        else if (onlyNumber(node.name))
            faults.push_back("a name that is only a number: " + node.describe());
        else if (node.role == QAccessible::Button && previousButton(nodes, at)
                 && previousButton(nodes, at)->name.trimmed() == node.name.trimmed())
            faults.push_back("two buttons side by side with one name: " + node.describe());
        else if (node.role == QAccessible::Button && node.objectName.contains(QLatin1String("disclosure"))
                 && !node.state.expandable)
            faults.push_back("a disclosure without an expanded state: " + node.describe());
        else if (node.role == QAccessible::PopupMenu && namedByAnEntry(nodes, at))
            faults.push_back("a menu named by one of its entries: " + node.describe());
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
    if (quick)
        textFaults(quick, sheet, nodes, faults);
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
