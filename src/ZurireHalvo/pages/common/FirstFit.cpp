#include "FirstFit.h"

namespace halvo::pages {

int firstFitIndex(const std::vector<double> &idealWidths, double available)
{
    for (std::size_t i = 0; i < idealWidths.size(); ++i) {
        if (idealWidths[i] <= available)
            return int(i);
    }
    return int(idealWidths.size()) - 1;
}

FirstFit::FirstFit(QQuickItem *parent) : QQuickItem(parent) { }

QList<QQuickItem *> FirstFit::alternatives() const
{
    QList<QQuickItem *> items;
    for (QQuickItem *child : childItems()) {
        if (!child->inherits("QQuickRepeater"))
            items.append(child);
    }
    return items;
}

void FirstFit::watch(QQuickItem *child)
{
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
}

void FirstFit::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange) {
        watch(value.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void FirstFit::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FirstFit::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

void FirstFit::updatePolish()
{
    const QList<QQuickItem *> items = alternatives();
    std::vector<double> widths;
    for (QQuickItem *item : items)
        widths.push_back(item->implicitWidth());
    const int index = firstFitIndex(widths, width());
    for (qsizetype i = 0; i < items.size(); ++i) {
        items[i]->setVisible(i == index);
        if (i == index) {
            items[i]->setPosition(QPointF(0, 0));
            items[i]->setWidth(width());
        }
    }
    setImplicitWidth(items.isEmpty() ? 0 : items.front()->implicitWidth());
    setImplicitHeight(index < 0 ? 0 : items[index]->implicitHeight());
    if (index != m_shown) {
        m_shown = index;
        Q_EMIT shownChanged();
    }
}

} // namespace halvo::pages
