#include "PageScrollMemory.h"

#include "HalvoEnv.h"
#include "NamedSignals.h"

#include <QPointF>
#include <QQuickWindow>
#include <QtQml/qqml.h>

#include <algorithm>

namespace halvo::shell {

namespace {
QQuickItem *enclosingFlickable(const QQuickItem *item)
{
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (p->inherits("QQuickFlickable"))
            return p;
    return nullptr;
}

void polishTree(QQuickItem *item)
{
    item->ensurePolished();
    for (QQuickItem *child : item->childItems())
        polishTree(child);
}

qreal real(const QObject *object, const char *name) { return object->property(name).toReal(); }

// The content position nearest to `wanted` that the Flickable can show.
qreal clamped(qreal wanted, qreal origin, qreal content, qreal view, qreal before, qreal after)
{
    const qreal lowest = origin - before;
    const qreal highest = std::max(lowest, origin + content + after - view);
    return std::clamp(wanted, lowest, highest);
}
} // namespace

PageScrollMemory::PageScrollMemory(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

PageScrollMemory::~PageScrollMemory()
{
    QObject::disconnect(m_observation);
    QObject::disconnect(m_observationX);
}

void PageScrollMemory::setScope(const QString &scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    Q_EMIT scopeChanged();
}

void PageScrollMemory::componentComplete()
{
    QQuickItem::componentComplete();
    takeEnvironment();
}

void PageScrollMemory::takeEnvironment()
{
    if (m_environmentTaken)
        return;
    auto *env = qobject_cast<HalvoEnvAttached *>(qmlAttachedPropertiesObject<HalvoEnv>(this, true));
    if (!env)
        return;
    m_memory = env->pageMemory();
    m_route = env->pageRoute();
    // Kept once known; a probe built before it sits in its page tries again on entering a window.
    m_environmentTaken = m_memory && m_route.isValid();
}

void PageScrollMemory::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    const quint64 generation = ++m_generation;
    if (value.window) {
        QMetaObject::invokeMethod(
            this,
            [self = QPointer(this), generation] {
                if (self)
                    self->attach(generation);
            },
            Qt::QueuedConnection);
    } else {
        detach();
    }
}

bool PageScrollMemory::active() const
{
    bool isActive = false;
    return m_memory
        && QMetaObject::invokeMethod(m_memory.data(), "isActive", Qt::DirectConnection, Q_RETURN_ARG(bool, isActive),
                                     Q_ARG(QVariant, m_route))
        && isActive;
}

void PageScrollMemory::attach(quint64 generation)
{
    if (generation != m_generation || m_observation)
        return;
    takeEnvironment();
    if (!m_memory || !m_route.isValid() || !active())
        return;
    QQuickItem *scroll = enclosingFlickable(this);
    if (!scroll || !window())
        return;
    m_scroll = scroll;

    QVariant saved;
    QMetaObject::invokeMethod(m_memory.data(), "scrollOffset", Qt::DirectConnection, Q_RETURN_ARG(QVariant, saved),
                              Q_ARG(QVariant, m_route), Q_ARG(QString, m_scope));
    std::optional<QPointF> point;
    if (saved.isValid() && !saved.isNull())
        point = saved.toPointF();

    setRestoring(true);
    m_observation = design::connectNamed(scroll, "contentYChanged()", this, "scrolled()");
    m_observationX = design::connectNamed(scroll, "contentXChanged()", this, "scrolled()");
    QMetaObject::invokeMethod(
        this,
        [self = QPointer(this), generation, point] {
            if (self)
                self->restore(generation, point);
        },
        Qt::QueuedConnection);
    Q_EMIT stateChanged();
}

void PageScrollMemory::restore(quint64 generation, std::optional<QPointF> point)
{
    if (generation != m_generation)
        return;
    // When the page is no longer active, restoring stays set until the next detach.
    if (!active() || !m_scroll || !window())
        return;
    QQuickItem *scroll = m_scroll;
    polishTree(scroll);
    if (point) {
        const qreal x = clamped(point->x(), real(scroll, "originX"), real(scroll, "contentWidth"), scroll->width(),
                                real(scroll, "leftMargin"), real(scroll, "rightMargin"));
        const qreal y = clamped(point->y(), real(scroll, "originY"), real(scroll, "contentHeight"), scroll->height(),
                                real(scroll, "topMargin"), real(scroll, "bottomMargin"));
        scroll->setProperty("contentX", x);
        scroll->setProperty("contentY", y);
    }
    setRestoring(false);
}

void PageScrollMemory::scrolled()
{
    if (m_restoring || !window() || !m_scroll || !active())
        return;
    const QPointF origin(real(m_scroll, "contentX"), real(m_scroll, "contentY"));
    QMetaObject::invokeMethod(m_memory.data(), "setScrollOffset", Qt::DirectConnection, Q_ARG(QVariant, m_route),
                              Q_ARG(QPointF, origin), Q_ARG(QString, m_scope));
}

void PageScrollMemory::detach()
{
    ++m_generation; // cancels every pending attach and restore
    const bool wasAttached = bool(m_observation);
    QObject::disconnect(m_observation);
    QObject::disconnect(m_observationX);
    m_observation = {};
    m_observationX = {};
    m_scroll = nullptr;
    m_restoring = false;
    if (wasAttached)
        Q_EMIT stateChanged();
}

void PageScrollMemory::setRestoring(bool restoring)
{
    if (restoring == m_restoring)
        return;
    m_restoring = restoring;
    Q_EMIT stateChanged();
}

} // namespace halvo::shell
