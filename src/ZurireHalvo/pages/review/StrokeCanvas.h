#pragma once

#include "StoryboardFrame.h"

namespace halvo::pages {

// Freehand strokes over the whole item, each point scaled by the item's width and height
// (a drawing fills the canvas whatever its proportions), in `ink` at 2 pt; nothing else.
// Each stroke is one open path, so a stroke of one point has no length and leaves no mark
// (unlike the shot's frame, which shows it as a dot).
class StrokeCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant strokes READ strokes WRITE setStrokes NOTIFY changed)
    Q_PROPERTY(QColor ink MEMBER m_ink NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
public:
    explicit StrokeCanvas(QQuickItem *parent = nullptr);

    QVariant strokes() const { return QVariant::fromValue(m_strokes); }
    void setStrokes(const QVariant &strokes);
    int count() const { return int(m_strokes.strokes.size()); }
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    StrokeList m_strokes;
    QColor m_ink = Qt::black;
};

} // namespace halvo::pages
