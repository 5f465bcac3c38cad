#pragma once

#include "StoryboardFrame.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// A shot's strokes over its board frame (the 16:9 frame that fits, as every storyboard view
// places them). The raster engine's antialiased stroking of a long scribble takes many
// milliseconds, too long for a tile that scrolls in, so the strokes are drawn without smoothing
// at twice the size and scaled down once; the item paints again only when its strokes, size or
// ink change.
class BoardStrokes : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant strokes READ strokes WRITE setStrokes NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY changed)
public:
    explicit BoardStrokes(QQuickItem *parent = nullptr);

    QVariant strokes() const { return QVariant::fromValue(m_strokes); }
    void setStrokes(const QVariant &strokes);
    QColor ink() const { return m_ink; }
    void setInk(const QColor &ink);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    StrokeList m_strokes;
    QColor m_ink = Qt::black;
};

} // namespace halvo::pages
