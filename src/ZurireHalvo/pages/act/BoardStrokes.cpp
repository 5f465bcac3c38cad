#include "BoardStrokes.h"

#include "ShotRules.h"

#include <QPainter>
#include <QQuickWindow>

namespace halvo::pages {

BoardStrokes::BoardStrokes(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(this, &BoardStrokes::changed, this, [this] { update(); });
}

void BoardStrokes::setStrokes(const QVariant &strokes)
{
    StrokeList list = strokes.value<StrokeList>();
    if (list == m_strokes)
        return;
    m_strokes = std::move(list);
    Q_EMIT changed();
}

void BoardStrokes::setInk(const QColor &ink)
{
    if (ink == m_ink)
        return;
    m_ink = ink;
    Q_EMIT changed();
}

void BoardStrokes::paint(QPainter *painter)
{
    const QRectF frame = storyboardFrame(size());
    if (frame.isEmpty() || m_strokes.strokes.empty())
        return;
    const qreal scale = 2 * (window() ? window()->effectiveDevicePixelRatio() : 1.0);
    QImage sketch((frame.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    sketch.fill(Qt::transparent);
    QPainter sketchPainter(&sketch);
    sketchPainter.scale(scale, scale);
    paintStrokes(sketchPainter, m_strokes.strokes, QRectF(QPointF(), frame.size()), m_ink);
    sketchPainter.end();
    const QSize shown = (frame.size() * scale / 2).toSize();
    painter->drawImage(frame, sketch.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace halvo::pages
