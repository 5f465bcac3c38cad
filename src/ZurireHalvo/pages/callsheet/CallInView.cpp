#include "CallInView.h"

#include <QQuickWindow>

namespace halvo::pages::callsheet {

void CallInView::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    m_target = target;
    Q_EMIT targetChanged();
    rewire();
}

// Watches the row and each of its containers up to the scroll view; the view's content item,
// among them, moves as the view scrolls.
void CallInView::rewire()
{
    for (const QMetaObject::Connection &connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_view = nullptr;
    if (m_target) {
        m_connections.push_back(connect(m_target, &QQuickItem::heightChanged, this, &CallInView::update));
        m_connections.push_back(connect(m_target, &QQuickItem::windowChanged, this, &CallInView::rewire));
        if (QQuickWindow *window = m_target->window())
            m_connections.push_back(connect(window, &QQuickWindow::activeFocusItemChanged, this, &CallInView::update));
    }
    for (QQuickItem *item = m_target; item; item = item->parentItem()) {
        if (item != m_target && item->inherits("QQuickFlickable")) {
            m_view = item;
            m_connections.push_back(connect(item, &QQuickItem::heightChanged, this, &CallInView::update));
            break;
        }
        m_connections.push_back(connect(item, &QQuickItem::yChanged, this, &CallInView::update));
        m_connections.push_back(connect(item, &QQuickItem::parentChanged, this, &CallInView::rewire));
    }
    update();
}

void CallInView::update()
{
    bool shown = true;
    if (m_target && m_view) {
        const QRectF area = m_target->mapRectToItem(m_view, QRectF(0, 0, m_target->width(), m_target->height()));
        const QQuickItem *focused = m_target->window() ? m_target->window()->activeFocusItem() : nullptr;
        // A row holding the focus stays, so scrolling away never ends a typing or a composition.
        shown = (area.bottom() >= -margin && area.top() <= m_view->height() + margin)
            || (focused && m_target->isAncestorOf(focused));
    }
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

} // namespace halvo::pages::callsheet
