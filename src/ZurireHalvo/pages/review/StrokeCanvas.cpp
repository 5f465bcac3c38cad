#include "StrokeCanvas.h"

#include <algorithm>
#include <iterator>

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
    std::vector<Stroke> paths;
    std::copy_if(m_strokes.strokes.begin(), m_strokes.strokes.end(), std::back_inserter(paths),
                 [](const Stroke &stroke) { return stroke.points.size() > 1; });
    painter->setRenderHint(QPainter::Antialiasing);
    paintStrokes(*painter, paths, QRectF(0, 0, width(), height()), m_ink);
}

} // namespace halvo::pages
