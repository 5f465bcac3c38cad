#pragma once

#include "StoryboardFrame.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// A painted item over a list of strokes in one ink; it paints again when either changes.
// The kinds of drawing differ in how they place and stroke the points (`paint`).
class StrokeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant strokes READ strokes WRITE setStrokes NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY changed)
public:
    explicit StrokeItem(QQuickItem *parent = nullptr);

    QVariant strokes() const { return QVariant::fromValue(m_strokes); }
    void setStrokes(const QVariant &strokes);
    QColor ink() const { return m_ink; }
    void setInk(const QColor &ink);

Q_SIGNALS:
    void changed();

protected:
    const StrokeList &strokeList() const { return m_strokes; }

private:
    StrokeList m_strokes;
    QColor m_ink = Qt::black;
};

} // namespace halvo::pages
