#include "StrokeCanvas.h"

#include <algorithm>
#include <iterator>

namespace halvo::pages {

StrokeCanvas::StrokeCanvas(QQuickItem *parent) : StrokeItem(parent) { setAntialiasing(true); }

void StrokeCanvas::paint(QPainter *painter)
{
    std::vector<Stroke> paths;
    std::copy_if(strokeList().strokes.begin(), strokeList().strokes.end(), std::back_inserter(paths),
                 [](const Stroke &stroke) { return stroke.points.size() > 1; });
    painter->setRenderHint(QPainter::Antialiasing);
    paintStrokes(*painter, paths, QRectF(0, 0, width(), height()), ink());
}

} // namespace halvo::pages
