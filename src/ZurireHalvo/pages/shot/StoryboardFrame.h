#pragma once

#ifndef Q_MOC_RUN
#include "model/Records.h"
#include "store/StoreMedia.h"
#endif

#include <QColor>
#include <QMetaType>
#include <QPainter>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages {

// A shot's strokes as one opaque value for QML (models hand it to frames and sheets).
struct StrokeList {
    std::vector<Stroke> strokes;
    friend bool operator==(const StrokeList &, const StrokeList &) = default;
};

// Draws strokes into a frame of size w × h: one point as a 2 pt dot, more as a 2 pt open path
// with butt ends and mitred joins; no points, nothing.
void paintStrokes(QPainter &painter, const std::vector<Stroke> &strokes, QRectF frame, QColor colour);

// The storyboard frame of a shot: the largest 16:9 frame that fits, centred, filled with
// `canvas`, the media image fitted inside it (aspect kept, never cropped), the strokes on top,
// clipped to a 12-radius rounded rectangle with a 0.5 `rule` border. `frameRect` tells QML
// where the frame lies (the placeholder and the pointer use it).
class StoryboardFrame : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(halvo::StoreMedia *media READ media WRITE setMedia NOTIFY changed)
    Q_PROPERTY(QString imageKey READ imageKey WRITE setImageKey NOTIFY changed)
    Q_PROPERTY(QVariant strokes READ strokes WRITE setStrokes NOTIFY changed)
    Q_PROPERTY(QColor canvas MEMBER m_canvas NOTIFY changed)
    Q_PROPERTY(QColor rule MEMBER m_rule NOTIFY changed)
    Q_PROPERTY(QColor ink MEMBER m_ink NOTIFY changed)
    Q_PROPERTY(QRectF frameRect READ frameRect NOTIFY frameRectChanged)
public:
    explicit StoryboardFrame(QQuickItem *parent = nullptr);

    StoreMedia *media() const { return m_media; }
    void setMedia(StoreMedia *media);
    QString imageKey() const { return m_imageKey; }
    void setImageKey(const QString &key);
    QVariant strokes() const { return QVariant::fromValue(m_strokes); }
    void setStrokes(const QVariant &strokes);
    QRectF frameRect() const;
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();
    void frameRectChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QPointer<StoreMedia> m_media;
    QString m_imageKey;
    StrokeList m_strokes;
    QColor m_canvas = Qt::white;
    QColor m_rule = Qt::lightGray;
    QColor m_ink = Qt::black;
};

} // namespace halvo::pages

Q_DECLARE_METATYPE(halvo::pages::StrokeList)
