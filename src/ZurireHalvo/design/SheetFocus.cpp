#include "SheetFocus.h"

#include "AccessibleItems.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <QtQuickTemplates2/private/qquickpopupitem_p_p.h>

namespace {

bool inside(const QQuickItem *item, const QQuickItem *container)
{
    return item && container && (item == container || container->isAncestorOf(item));
}

bool usable(const QQuickItem *item) { return item && item->window() && item->isVisible() && item->isEnabled(); }

// The control a popup opened from: a menu that opens a sheet from an entry closes, and the
// focus goes back to what opened the menu, the first tab stop at or around its parent item.
QQuickItem *openerOf(QQuickItem *focus)
{
    for (QQuickItem *i = focus; i; i = i->parentItem()) {
        auto *popupItem = qobject_cast<QQuickPopupItem *>(i);
        if (!popupItem)
            continue;
        QQuickPopup *menu = static_cast<QQuickPopupItemPrivate *>(QQuickItemPrivate::get(popupItem))->popup;
        for (QQuickItem *opener = menu ? menu->parentItem() : nullptr; opener; opener = opener->parentItem())
            if (opener->activeFocusOnTab())
                return opener;
        return nullptr;
    }
    return focus;
}

} // namespace

SheetFocus::SheetFocus(QQuickItem *parent) : QQuickItem(parent)
{
    setVisible(false); // nothing to draw, and no room taken in a layout
}

void SheetFocus::componentComplete()
{
    QQuickItem::componentComplete();
    attach();
}

void SheetFocus::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // a popup's item joins the window when the popup first opens, before aboutToShow
    if (change == ItemSceneChange && !m_popup)
        attach();
}

void SheetFocus::attach()
{
    // the popup item around it, else the popup that declared its content
    QQuickPopup *popup = nullptr;
    for (QQuickItem *i = parentItem(); i && !popup; i = i->parentItem())
        if (auto *popupItem = qobject_cast<QQuickPopupItem *>(i))
            popup = static_cast<QQuickPopupItemPrivate *>(QQuickItemPrivate::get(popupItem))->popup;
    for (QObject *o = parent(); o && !popup; o = o->parent())
        popup = qobject_cast<QQuickPopup *>(o);
    if (!popup || popup == m_popup)
        return;
    if (m_popup)
        disconnect(m_popup, nullptr, this, nullptr);
    m_popup = popup;
    // the focus before the popup takes it: the opener
    connect(popup, &QQuickPopup::aboutToShow, this, [this] {
        m_window = m_popup->window();
        m_opener = m_window ? openerOf(m_window->activeFocusItem()) : nullptr;
        if (m_opener && inside(m_opener, sheetItem()))
            m_opener = nullptr;
    });
    // after the sheet's own opening code (which may focus a field of its choice)
    connect(popup, &QQuickPopup::opened, this,
            [this] { QMetaObject::invokeMethod(this, &SheetFocus::enter, Qt::QueuedConnection); });
    connect(popup, &QQuickPopup::closed, this,
            [this] { QMetaObject::invokeMethod(this, &SheetFocus::leave, Qt::QueuedConnection); });
}

QQuickItem *SheetFocus::sheetItem() const { return m_popup ? m_popup->popupItem() : nullptr; }

// The tab stops of a shown subtree, in the order of the tab chain (the item tree's).
static void tabStops(QQuickItem *item, QList<QQuickItem *> &stops)
{
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible() || !child->isEnabled())
            continue;
        if (child->activeFocusOnTab())
            stops.append(child);
        tabStops(child, stops);
    }
}

// The sheet's first (or last) tab stop.
QQuickItem *SheetFocus::edge(bool first) const
{
    QQuickItem *sheet = sheetItem();
    if (!sheet)
        return nullptr;
    QList<QQuickItem *> stops;
    tabStops(sheet, stops);
    if (stops.isEmpty())
        return nullptr;
    return first ? stops.first() : stops.last();
}

void SheetFocus::enter()
{
    if (!m_popup || !m_popup->isVisible() || !m_window)
        return;
    if (m_popup->isModal()) {
        m_window->installEventFilter(this);
        // a control that goes while the sheet is open (rebuilt in another language, removed)
        // leaves the focus with the sheet
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &SheetFocus::recover, Qt::QueuedConnection);
    }
    recover();
}

void SheetFocus::recover()
{
    QQuickItem *sheet = sheetItem();
    if (!m_popup || !m_popup->isVisible() || !m_window || !sheet)
        return;
    if (m_popup->isModal() && halvo::design::openSheet(m_window) != sheet)
        return;
    QQuickItem *focus = m_window->activeFocusItem();
    if (inside(focus, sheet) && focus != sheet && focus->activeFocusOnTab())
        return;
    for (QQuickItem *i = focus; i; i = i->parentItem())
        if (auto *popupItem = qobject_cast<QQuickPopupItem *>(i); popupItem && i != sheet) {
            const QQuickPopup *popup = static_cast<QQuickPopupItemPrivate *>(QQuickItemPrivate::get(popupItem))->popup;
            if (popup && !popup->isModal())
                return; // in a menu opened from the sheet
        }
    if (QQuickItem *first = edge(true))
        first->forceActiveFocus(Qt::PopupFocusReason);
}

void SheetFocus::leave()
{
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, &QQuickWindow::activeFocusItemChanged, this, &SheetFocus::recover);
    }
    if (m_popup && m_popup->isVisible())
        return;
    QQuickItem *opener = m_opener;
    m_opener = nullptr;
    if (usable(opener))
        opener->forceActiveFocus(Qt::PopupFocusReason);
}

bool SheetFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || watched != m_window.data())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    QQuickItem *sheet = sheetItem();
    if (!sheet || halvo::design::openSheet(m_window) != sheet)
        return false; // closed, or under another sheet
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    QQuickItem *focus = m_window->activeFocusItem();
    if (inside(focus, sheet) && focus != sheet) {
        QQuickItem *next = focus->nextItemInFocusChain(forward);
        if (inside(next, sheet) && next != sheet)
            return false; // the ordinary step stays inside
    }
    if (QQuickItem *target = edge(forward))
        target->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
