#pragma once

#include "StrokeItem.h"

namespace halvo::pages {

// Freehand strokes over the whole item, each point scaled by the item's width and height
// (a drawing fills the canvas whatever its proportions), in `ink` at 2 pt; nothing else.
// Each stroke is one open path, so a stroke of one point has no length and leaves no mark
// (unlike the shot's frame, which shows it as a dot).
class StrokeCanvas : public StrokeItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    explicit StrokeCanvas(QQuickItem *parent = nullptr);

    int count() const { return int(strokeList().strokes.size()); }
    void paint(QPainter *painter) override;
};

} // namespace halvo::pages
