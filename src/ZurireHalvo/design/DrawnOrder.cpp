#include "DrawnOrder.h"

#include <QTimer>

#include <algorithm>

void DrawnOrder::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    if (m_content)
        disconnect(m_content, nullptr, this, nullptr);
    m_view = view;
    m_content = view ? view->property("contentItem").value<QQuickItem *>() : nullptr;
    if (m_content) {
        connect(m_content, &QQuickItem::childrenChanged, this, [this] {
            for (QQuickItem *child : m_content->childItems())
                watch(child);
            schedule();
        });
        for (QQuickItem *child : m_content->childItems())
            watch(child);
        schedule();
    }
    Q_EMIT viewChanged();
}

void DrawnOrder::watch(QQuickItem *child)
{
    // one connection a child: a unique one is refused when it is there already
    connect(child, &QQuickItem::yChanged, this, &DrawnOrder::schedule, Qt::UniqueConnection);
    connect(child, &QQuickItem::xChanged, this, &DrawnOrder::schedule, Qt::UniqueConnection);
}

void DrawnOrder::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // once the view has laid out every delegate of this change
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        if (m_content)
            restack(m_content);
    });
}

bool DrawnOrder::drawnBefore(const QQuickItem *a, const QQuickItem *b)
{
    return qFuzzyCompare(a->y() + 1, b->y() + 1) ? a->x() < b->x() : a->y() < b->y();
}

bool DrawnOrder::restack(QQuickItem *content)
{
    const QList<QQuickItem *> children = content->childItems();
    QList<QQuickItem *> drawn = children;
    std::stable_sort(drawn.begin(), drawn.end(), &DrawnOrder::drawnBefore);
    if (drawn == children)
        return false;
    for (qsizetype i = 1; i < drawn.size(); ++i)
        drawn[i]->stackAfter(drawn[i - 1]);
    return true;
}
