#include "StrokeItem.h"

namespace halvo::pages {

StrokeItem::StrokeItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    connect(this, &StrokeItem::changed, this, [this] { update(); });
}

void StrokeItem::setStrokes(const QVariant &strokes)
{
    StrokeList list = strokes.value<StrokeList>();
    if (list == m_strokes)
        return;
    m_strokes = std::move(list);
    Q_EMIT changed();
}

void StrokeItem::setInk(const QColor &ink)
{
    if (ink == m_ink)
        return;
    m_ink = ink;
    Q_EMIT changed();
}

} // namespace halvo::pages
