#include "StoryboardFrame.h"

#include "MediaImages.h"
#include "ShotRules.h"

#include <QPainterPath>
#include <QQuickWindow>

namespace halvo::pages {

void paintStrokes(QPainter &painter, const std::vector<Stroke> &strokes, QRectF frame, QColor colour)
{
    painter.save();
    painter.translate(frame.topLeft());
    const double w = frame.width(), h = frame.height();
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    for (const Stroke &stroke : strokes) {
        if (stroke.points.size() == 1) {
            const Point &p = stroke.points.front();
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(w * p.x - 1, h * p.y - 1, 2, 2));
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        } else if (stroke.points.size() > 1) {
            QPainterPath path(QPointF(w * stroke.points[0].x, h * stroke.points[0].y));
            for (std::size_t i = 1; i < stroke.points.size(); ++i)
                path.lineTo(w * stroke.points[i].x, h * stroke.points[i].y);
            painter.drawPath(path);
        }
    }
    painter.restore();
}

StoryboardFrame::StoryboardFrame(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &StoryboardFrame::changed, this, [this] { update(); });
}

void StoryboardFrame::setMedia(StoreMedia *media)
{
    if (m_media == media)
        return;
    m_media = media;
    Q_EMIT changed();
}

void StoryboardFrame::setImageKey(const QString &key)
{
    if (m_imageKey == key)
        return;
    m_imageKey = key;
    Q_EMIT changed();
}

void StoryboardFrame::setStrokes(const QVariant &strokes)
{
    StrokeList list = strokes.value<StrokeList>();
    if (list == m_strokes)
        return;
    m_strokes = std::move(list);
    Q_EMIT changed();
}

QRectF StoryboardFrame::frameRect() const { return storyboardFrame(size()); }

void StoryboardFrame::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        Q_EMIT frameRectChanged();
}

void StoryboardFrame::paint(QPainter *painter)
{
    const QRectF frame = frameRect();
    if (frame.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(frame, 12, 12);
    painter->save();
    painter->setClipPath(clip);
    painter->fillRect(frame, m_canvas);
    if (m_media && !m_imageKey.isEmpty()) {
        const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        const QSize bound = (frame.size() * dpr).toSize();
        const QImage image = MediaImages::shared().image(*m_media, m_imageKey, bound);
        if (!image.isNull()) {
            const QSizeF fitted = QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
            const QRectF target(frame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
            painter->drawImage(target, image);
        }
    }
    paintStrokes(*painter, m_strokes.strokes, frame, m_ink);
    painter->restore();
    painter->setPen(QPen(m_rule, 0.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(frame.adjusted(0.25, 0.25, -0.25, -0.25), 12, 12);
}

} // namespace halvo::pages
