#include "PageFocus.h"

#include "AccessibleItems.h"

#include <QQuickWindow>

#include <algorithm>
#include <QtQuick/private/qquickaccessibleattached_p.h>

namespace {

bool inside(const QQuickItem *item, const QQuickItem *container)
{
    return item && container && (item == container || container->isAncestorOf(item));
}

QQuickItem *heading(QQuickItem *item)
{
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        const QQuickAccessibleAttached *attached = QQuickAccessibleAttached::attachedProperties(child);
        if (attached && attached->role() == QAccessible::Heading && !attached->ignored())
            return child;
        if (QQuickItem *found = heading(child))
            return found;
    }
    return nullptr;
}

QQuickItem *firstStop(QQuickItem *item)
{
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible() || !child->isEnabled())
            continue;
        if (child->activeFocusOnTab())
            return child;
        if (QQuickItem *found = firstStop(child))
            return found;
    }
    return nullptr;
}

// Scrolls every scroller around the item so that the item is in sight with a margin; an item
// taller than a scroller's view (an editor filling it) is left to the scroller.
void reveal(QQuickItem *item)
{
    constexpr qreal margin = 12;
    for (QQuickItem *scroller = item->parentItem(); scroller; scroller = scroller->parentItem()) {
        if (!scroller->inherits("QQuickFlickable"))
            continue;
        auto *content = scroller->property("contentItem").value<QQuickItem *>();
        const qreal view = scroller->height();
        if (!content || view <= 0)
            continue;
        const QRectF rect = item->mapRectToItem(content, item->boundingRect());
        if (rect.height() + 2 * margin > view)
            continue;
        const qreal y = scroller->property("contentY").toReal();
        const qreal top = scroller->property("originY").toReal();
        const qreal bottom = std::max(top, top + scroller->property("contentHeight").toReal() - view);
        qreal to = y;
        if (rect.bottom() + margin > y + view)
            to = rect.bottom() + margin - view;
        if (rect.top() - margin < to)
            to = rect.top() - margin;
        to = std::clamp(to, top, bottom);
        if (!qFuzzyCompare(to + 1, y + 1))
            scroller->setProperty("contentY", to);
    }
}

} // namespace

void PageFocus::setPage(QQuickItem *page)
{
    if (page == m_page)
        return;
    m_previous = m_page;
    m_page = page;
    watch();
    Q_EMIT pageChanged();
    // the focus was in the page that goes (or nowhere): it goes to the new page
    m_arriving = !m_window || lost(m_window->activeFocusItem());
    // once the page has laid out and its own opening code has run
    QMetaObject::invokeMethod(this, &PageFocus::arrive, Qt::QueuedConnection);
}

// Follows the focus of the page's window (known once the page is in it).
void PageFocus::watch()
{
    QQuickWindow *window = m_page ? m_page->window() : nullptr;
    if (!window || window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    connect(window, &QQuickWindow::activeFocusItemChanged, this, [this] {
        if (QQuickItem *focus = m_window->activeFocusItem())
            reveal(focus);
        QMetaObject::invokeMethod(this, &PageFocus::recover, Qt::QueuedConnection);
    });
}

QQuickItem *PageFocus::target(QQuickItem *page)
{
    if (!page)
        return nullptr;
    if (QQuickItem *found = heading(page))
        return found;
    if (QQuickItem *found = firstStop(page))
        return found;
    return page;
}

bool PageFocus::lost(QQuickItem *focus) const
{
    // a window's or a layout's content item holding the focus itself holds nothing
    return !focus || !focus->window() || !focus->isVisible() || !focus->isEnabled()
        || (m_page && focus->isAncestorOf(m_page)) || inside(focus, m_previous);
}

void PageFocus::arrive()
{
    const bool arriving = m_arriving;
    m_arriving = false;
    watch();
    if (!arriving) {
        recover();
        return;
    }
    if (!m_page || !m_window || halvo::design::openSheet(m_window))
        return;
    QQuickItem *focus = m_window->activeFocusItem();
    if (inside(focus, m_page) && !lost(focus))
        return; // the page put it where it wants it
    if (QQuickItem *to = target(m_page))
        to->forceActiveFocus(Qt::OtherFocusReason);
}

void PageFocus::recover()
{
    if (!m_page || !m_window || halvo::design::openSheet(m_window))
        return;
    if (lost(m_window->activeFocusItem()))
        if (QQuickItem *to = target(m_page))
            to->forceActiveFocus(Qt::OtherFocusReason);
}
