#pragma once

#include "StrokeItem.h"

namespace halvo::pages {

// A shot's strokes over its board frame (the 16:9 frame that fits, as every storyboard view
// places them). The raster engine's antialiased stroking of a long scribble takes many
// milliseconds, too long for a tile that scrolls in, so the strokes are drawn without smoothing
// at twice the size and scaled down once; the item paints again only when its strokes, size or
// ink change.
class BoardStrokes : public StrokeItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit BoardStrokes(QQuickItem *parent = nullptr) : StrokeItem(parent) {}

    void paint(QPainter *painter) override;
};

} // namespace halvo::pages
