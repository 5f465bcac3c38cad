#pragma once

#include "StrokeItem.h"

#include <QImage>

namespace halvo::pages {

// A shot's strokes over its board frame (the 16:9 frame that fits, as every storyboard view
// places them). The raster engine's antialiased stroking of a long scribble takes many
// milliseconds, too long for a tile that scrolls in, so the strokes are drawn without smoothing
// at twice the size and scaled down once, on a worker thread: the item shows the sketch when
// it is ready and draws it again only when its strokes, size or ink change.
class BoardStrokes : public StrokeItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit BoardStrokes(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void redraw();

    QImage m_sketch;
    quint64 m_generation = 0;
};

} // namespace halvo::pages
