#include "StrokeCanvas.h"

namespace halvo::pages {

StrokeCanvas::StrokeCanvas(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &StrokeCanvas::changed, this, [this] { update(); });
}

void StrokeCanvas::setStrokes(const QVariant &strokes)
{
    StrokeList list = strokes.value<StrokeList>();
    if (list == m_strokes)
        return;
    m_strokes = std::move(list);
    Q_EMIT changed();
}

void StrokeCanvas::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    paintStrokes(*painter, m_strokes.strokes, QRectF(0, 0, width(), height()), m_ink);
}

} // namespace halvo::pages
