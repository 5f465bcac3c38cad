#pragma once

#ifndef Q_MOC_RUN
#include "StoryboardFrame.h"
#endif

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// Strokes drawn over the whole item: points scaled on each axis to its width and height, in
// `ink` at 2 pt; nothing else is painted.
class StrokeCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant strokes READ strokes WRITE setStrokes NOTIFY changed)
    Q_PROPERTY(QColor ink MEMBER m_ink NOTIFY changed)
public:
    explicit StrokeCanvas(QQuickItem *parent = nullptr);

    QVariant strokes() const { return QVariant::fromValue(m_strokes); }
    void setStrokes(const QVariant &strokes);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    StrokeList m_strokes;
    QColor m_ink = Qt::black;
};

} // namespace halvo::pages
