#include "BoardStrokes.h"

#include "ShotRules.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QThreadPool>

namespace halvo::pages {

namespace {
// The sketch of `strokes` for a frame of `frame` points at `pixelRatio`, as paint shows it.
QImage sketch(const std::vector<Stroke> &strokes, QSizeF frame, qreal pixelRatio, QColor ink)
{
    const qreal scale = 2 * pixelRatio;
    QImage large((frame * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (large.isNull())
        return {};
    large.fill(Qt::transparent);
    QPainter painter(&large);
    painter.scale(scale, scale);
    paintStrokes(painter, strokes, QRectF(QPointF(), frame), ink);
    painter.end();
    return large.scaled((frame * pixelRatio).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
} // namespace

BoardStrokes::BoardStrokes(QQuickItem *parent) : StrokeItem(parent)
{
    connect(this, &StrokeItem::changed, this, &BoardStrokes::redraw);
}

void BoardStrokes::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    StrokeItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        redraw();
}

// Starts drawing the sketch of the current strokes; an older drawing still under way is
// dropped when it ends.
void BoardStrokes::redraw()
{
    const quint64 generation = ++m_generation;
    m_sketch = QImage();
    const QSizeF frame = storyboardFrame(size()).size();
    if (frame.isEmpty() || strokeList().strokes.empty())
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    QThreadPool::globalInstance()->start(
        [self = QPointer(this), generation, strokes = strokeList().strokes, frame, ratio, ink = ink()] {
            QImage drawn = sketch(strokes, frame, ratio, ink);
            QCoreApplication *app = QCoreApplication::instance();
            if (!app)
                return;
            QMetaObject::invokeMethod(app, [self, generation, drawn = std::move(drawn)] {
                if (!self || generation != self->m_generation)
                    return;
                self->m_sketch = drawn;
                self->update();
            });
        });
}

void BoardStrokes::paint(QPainter *painter)
{
    if (!m_sketch.isNull())
        painter->drawImage(storyboardFrame(size()), m_sketch);
}

} // namespace halvo::pages
