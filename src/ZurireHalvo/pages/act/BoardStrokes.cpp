#include "BoardStrokes.h"

#include "ShotRules.h"

#include <QPainter>
#include <QQuickWindow>

namespace halvo::pages {

void BoardStrokes::paint(QPainter *painter)
{
    const QRectF frame = storyboardFrame(size());
    if (frame.isEmpty() || strokeList().strokes.empty())
        return;
    const qreal scale = 2 * (window() ? window()->effectiveDevicePixelRatio() : 1.0);
    QImage sketch((frame.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    sketch.fill(Qt::transparent);
    QPainter sketchPainter(&sketch);
    sketchPainter.scale(scale, scale);
    paintStrokes(sketchPainter, strokeList().strokes, QRectF(QPointF(), frame.size()), ink());
    sketchPainter.end();
    const QSize shown = (frame.size() * scale / 2).toSize();
    painter->drawImage(frame, sketch.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace halvo::pages
