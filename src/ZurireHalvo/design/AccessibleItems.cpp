#include "AccessibleItems.h"

#include "DrawnOrder.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocumentFragment>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qaccessiblequickview_p.h>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktextinput_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p_p.h>
#include <QtQuickTemplates2/private/qquickoverlay_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <QtQuickTemplates2/private/qquickpopupitem_p_p.h>
#include <QtQuickTemplates2/private/qtquicktemplates2global_p.h>

#include <algorithm>

namespace halvo::design {

namespace {

bool inside(const QQuickItem *item, const QQuickItem *container)
{
    return item == container || container->isAncestorOf(item);
}

// The first text a sheet shows, depth first: its heading.
QString firstText(const QQuickItem *item)
{
    for (const QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->inherits("QQuickText")) {
            const QString text = child->property("text").toString().trimmed();
            if (!text.isEmpty())
                return text;
        }
        const QString found = firstText(child);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

QQuickItem *openSheet(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    QQuickOverlay *overlay = QQuickOverlay::overlay(window);
    if (!overlay)
        return nullptr;
    // the overlay holds the items of the open popups; the topmost is drawn last
    const QList<QQuickItem *> stacked = QQuickItemPrivate::get(overlay)->paintOrderChildItems();
    for (auto it = stacked.crbegin(); it != stacked.crend(); ++it) {
        auto *popupItem = qobject_cast<QQuickPopupItem *>(*it);
        if (!popupItem || !popupItem->isVisible())
            continue;
        const QQuickPopup *popup = static_cast<QQuickPopupItemPrivate *>(QQuickItemPrivate::get(popupItem))->popup;
        if (popup && popup->isVisible() && popup->isModal())
            return popupItem;
    }
    return nullptr;
}

namespace {

// Whether the item is in a popup's item (a sheet, or a menu opened from one).
bool inPopup(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem())
        if (qobject_cast<const QQuickPopupItem *>(i))
            return true;
    return false;
}

bool behindSheet(QQuickItem *item)
{
    const QQuickItem *sheet = openSheet(item->window());
    return sheet && !inside(item, sheet) && !inPopup(item);
}

// Reaches the protected step a release takes for a checkable button.
struct CheckStep : QQuickAbstractButton {
    using QQuickAbstractButton::nextCheckState;
};

// What a click does: the item's own Accessible.onPressAction handler when it has one, else
// the check step of a checkable button and the click; nothing while disabled or behind a sheet.
void press(QQuickAbstractButton *target)
{
    if (QQuickAccessibleAttached *attached = QQuickAccessibleAttached::attachedProperties(target))
        if (attached->doAction(QAccessibleActionInterface::pressAction()))
            return;
    if (!target->isEnabled() || behindSheet(target))
        return;
    if (target->isCheckable())
        (target->*(&CheckStep::nextCheckState))();
    QQuickAbstractButtonPrivate::get(target)->trigger();
}

// The plain words a text item shows.
QString shownWords(const QQuickItem *item)
{
    QString words = item->property("text").toString();
    if (item->property("textFormat").toInt() != 0 && Qt::mightBeRichText(words))
        words = QTextDocumentFragment::fromHtml(words).toPlainText();
    return words.simplified();
}

// A text item Qt Quick leaves out of the tree (it exposes texts only once something set an
// accessible property on them): shown, with words, and not ignored on purpose.
bool bareText(QQuickItem *item)
{
    if (!item->inherits("QQuickText") || QQuickItemPrivate::get(item)->isAccessible)
        return false;
    if (QQuickAccessibleAttached *attached = QQuickAccessibleAttached::attachedProperties(item);
        attached && attached->ignored())
        return false;
    return item->isVisible() && !shownWords(item).isEmpty();
}

// Whether an interface of this role speaks for what it holds (a control reads out its own
// name): texts inside it are not listed apart.
bool speaksForItsContent(QAccessible::Role role)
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
    case QAccessible::ScrollBar:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::StaticText:
    case QAccessible::Heading:
    case QAccessible::ListItem:
    case QAccessible::Cell:
    case QAccessible::AlertMessage: return true;
    default: return false;
    }
}

// Whether the item lays out the delegates of a view (a list's or grid's content item): they
// are kept in the order they were made, which a move leaves behind the drawn one.
bool viewContent(const QQuickItem *item)
{
    const QQuickItem *view = item->parentItem();
    return view && view->inherits("QQuickItemView") && view->property("contentItem").value<QQuickItem *>() == item;
}

// The items under `item` that are in the tree, in drawn order: those made accessible, and the
// bare texts of a container that does not speak for them (`spoken`, its own name, already says
// the texts it holds). A view's delegates are ordered as they are drawn, top to bottom, then by
// reading direction.
void exposedChildren(QQuickItem *item, bool withTexts, const QString &spoken, QList<QQuickItem *> &out)
{
    QList<QQuickItem *> children = item->childItems();
    if (viewContent(item))
        std::stable_sort(children.begin(), children.end(), &DrawnOrder::drawnBefore);
    for (QQuickItem *child : children) {
        if (QQuickItemPrivate::get(child)->isAccessible)
            out.append(child);
        else if (withTexts && bareText(child) && !spoken.contains(shownWords(child)))
            out.append(child);
        else
            exposedChildren(child, withTexts, spoken, out);
    }
}

class AccessibleItem : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::Role role() const override { return bare() ? QAccessible::StaticText : QAccessibleQuickItem::role(); }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QQuickItem *> all = children();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *node) const override
    {
        return node ? int(children().indexOf(qobject_cast<QQuickItem *>(node->object()))) : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleQuickItem::state();
        if (!item()->isEnabled())
            st.disabled = true;
        if (masked())
            st.passwordEdit = true;
        if (button())
            for (const char *name : {"selected", "current", "chosen"}) {
                const QVariant chosen = item()->property(name);
                if (chosen.typeId() != QMetaType::Bool)
                    continue;
                if (st.selectable || role() == QAccessible::PageTab) {
                    st.selectable = true;
                    st.selected = chosen.toBool();
                } else {
                    st.checkable = true;
                    st.checked = chosen.toBool();
                }
                break;
            }
        const QVariant expanded = item()->property("expanded");
        if (expanded.typeId() == QMetaType::Bool) {
            st.expandable = true;
            st.expanded = expanded.toBool();
            st.collapsed = !expanded.toBool();
        }
        return st;
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Value && masked())
            return item()->property("displayText").toString();
        if (bare())
            return type == QAccessible::Name ? shownWords(item()) : QString();
        const QString text = QAccessibleQuickItem::text(type);
        if (type == QAccessible::Name && text.isEmpty())
            if (auto *popupItem = qobject_cast<QQuickPopupItem *>(item())) {
                // a sheet is named by its title, else by the first text it shows; a menu by its
                // title, else by the control it opens from (its first entry names no menu)
                QQuickPopup *popup = static_cast<QQuickPopupItemPrivate *>(QQuickItemPrivate::get(popupItem))->popup;
                const QString title = popup->property("title").toString();
                if (!title.isEmpty())
                    return title;
                if (!popup->inherits("QQuickMenu"))
                    return firstText(popupItem);
                for (QQuickItem *opener = popup->parentItem(); opener; opener = opener->parentItem())
                    if (QQuickItemPrivate::get(opener)->isAccessible)
                        if (QAccessibleInterface *node = QAccessible::queryAccessibleInterface(opener))
                            return node->text(QAccessible::Name);
                return {};
            }
        if (type == QAccessible::Name && text.isEmpty() && QAccessibleQuickItem::role() == QAccessible::ScrollBar)
            return scrolledName();
        return text;
    }

    QString text(int startOffset, int endOffset) const override
    {
        if (masked())
            return text(QAccessible::Value).mid(startOffset, endOffset - startOffset);
        return QAccessibleQuickItem::text(startOffset, endOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        if (masked())
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
        return QAccessibleQuickItem::textBeforeOffset(offset, boundary, start, end);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        if (masked())
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
        return QAccessibleQuickItem::textAfterOffset(offset, boundary, start, end);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *start, int *end) const override
    {
        if (masked())
            return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
        return QAccessibleQuickItem::textAtOffset(offset, boundary, start, end);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleQuickItem::actionNames();
        if (button() && !names.contains(QAccessibleActionInterface::pressAction()))
            names.prepend(QAccessibleActionInterface::pressAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        QQuickAbstractButton *target = button();
        if (name != QAccessibleActionInterface::pressAction() || !target) {
            QAccessibleQuickItem::doAction(name);
            return;
        }
        press(target);
    }

private:
    QQuickAbstractButton *button() const { return qobject_cast<QQuickAbstractButton *>(item()); }
    // An unnamed scroll bar is named for what it scrolls: the nearest named item around it (a
    // sheet, a page), else the first text of the view it sits on.
    QString scrolledName() const
    {
        for (QQuickItem *around = item()->parentItem(); around; around = around->parentItem())
            if (QQuickItemPrivate::get(around)->isAccessible || qobject_cast<QQuickPopupItem *>(around))
                if (QAccessibleInterface *node = QAccessible::queryAccessibleInterface(around))
                    if (const QString name = node->text(QAccessible::Name); !name.isEmpty())
                        return name;
        return item()->parentItem() ? firstText(item()->parentItem()) : QString();
    }

    bool bare() const { return !QQuickItemPrivate::get(item())->isAccessible && item()->inherits("QQuickText"); }

    QList<QQuickItem *> children() const
    {
        QList<QQuickItem *> all;
        if (!bare()) {
            const bool withTexts = !speaksForItsContent(QAccessibleQuickItem::role());
            exposedChildren(item(), withTexts,
                            withTexts ? QAccessibleQuickItem::text(QAccessible::Name).simplified() : QString(), all);
        }
        return all;
    }

    bool masked() const
    {
        const auto *input = qobject_cast<const QQuickTextInput *>(item()); // a TextField is one
        return input && input->echoMode() != QQuickTextInput::Normal;
    }
};

// The window: while a modal popup is open, only the popup (and what holds it) is in the tree.
class AccessibleWindow : public QAccessibleQuickWindow {
public:
    using QAccessibleQuickWindow::QAccessibleQuickWindow;

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> all = children();
        return index >= 0 && index < all.size() ? all[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *node) const override
    {
        return int(children().indexOf(const_cast<QAccessibleInterface *>(node)));
    }

private:
    QList<QAccessibleInterface *> children() const
    {
        QList<QAccessibleInterface *> all;
        QList<QQuickItem *> items;
        exposedChildren(static_cast<QQuickWindow *>(object())->contentItem(), true, QString(), items);
        for (QQuickItem *item : items)
            if (QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item))
                all.append(node);
        const QQuickItem *sheet = openSheet(static_cast<QQuickWindow *>(object()));
        if (!sheet)
            return all;
        QList<QAccessibleInterface *> kept;
        for (QAccessibleInterface *node : all) {
            auto *item = qobject_cast<QQuickItem *>(node->object());
            if (item && (inside(item, sheet) || item->isAncestorOf(sheet) || inPopup(item)))
                kept.append(node);
        }
        return kept;
    }
};

QAccessibleInterface *accessibleItem(const QString &className, QObject *object)
{
    if (className == QLatin1String("QQuickWindow"))
        if (auto *window = qobject_cast<QQuickWindow *>(object))
            return new AccessibleWindow(window);
    if (className != QLatin1String("QQuickItem") && className != QLatin1String("QQuickPopupItem"))
        return nullptr;
    // every item, also one asked for before anything made it accessible (the interface is kept
    // for the item's life): a popup's item and a bare text are in the tree regardless
    auto *item = qobject_cast<QQuickItem *>(object);
    return item ? new AccessibleItem(item) : nullptr;
}

} // namespace

void installAccessibleItems()
{
    // The factory installed last is asked first. Qt Quick installs its own when it loads, the
    // templates theirs (which takes popups and pages) when first imported: that is made to
    // happen here, before ours.
    QQuickTemplates_initializeModule();
    QAccessible::installFactory(accessibleItem);
}

bool pressButton(QQuickItem *item)
{
    auto *button = qobject_cast<QQuickAbstractButton *>(item);
    if (!button)
        return false;
    press(button);
    return true;
}

bool isDesignAccessible(const QAccessibleInterface *node)
{
    return dynamic_cast<const AccessibleItem *>(node) != nullptr;
}

} // namespace halvo::design
