#include "LayoutItems.h"

using namespace halvo::design;

namespace {
// Positioners and layouts compute their implicit size when polished; measure bottom-up.
void polishTree(QQuickItem *item)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        polishTree(child);
    item->ensurePolished();
}
} // namespace

HalvoLayoutBase::HalvoLayoutBase(QQuickItem *parent) : QQuickItem(parent) { }

// ~QQuickItem, which runs after this, takes the children off the item, and they signal their
// visibility then: no slot of a layout that is no longer one may run.
HalvoLayoutBase::~HalvoLayoutBase()
{
    for (QQuickItem *child : childItems())
        disconnect(child, nullptr, this, nullptr);
}

void HalvoLayoutBase::setGap(qreal gap)
{
    if (qFuzzyCompare(gap, m_gap))
        return;
    m_gap = gap;
    Q_EMIT gapChanged();
    polish();
}

void HalvoLayoutBase::forceLayout() { relayout(); }

void HalvoLayoutBase::componentComplete()
{
    QQuickItem::componentComplete();
    for (QQuickItem *child : childItems())
        watch(child);
    polish();
}

void HalvoLayoutBase::requestLayout()
{
    if (!m_laying)
        polish();
}

void HalvoLayoutBase::watch(QQuickItem *child)
{
    connect(child, &QQuickItem::implicitWidthChanged, this, &HalvoLayoutBase::requestLayout, Qt::UniqueConnection);
    connect(child, &QQuickItem::implicitHeightChanged, this, &HalvoLayoutBase::requestLayout, Qt::UniqueConnection);
    connect(child, &QQuickItem::visibleChanged, this, &HalvoLayoutBase::requestLayout, Qt::UniqueConnection);
}

void HalvoLayoutBase::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange && value.item)
        watch(value.item);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange) {
        if (change == ItemChildRemovedChange && value.item)
            disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void HalvoLayoutBase::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (!m_laying && !qFuzzyCompare(newGeometry.width(), oldGeometry.width()))
        polish();
}

void HalvoLayoutBase::updatePolish() { relayout(); }

QList<QQuickItem *> HalvoLayoutBase::laidOutChildren() const
{
    QList<QQuickItem *> items;
    for (QQuickItem *child : childItems())
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            items << child;
    return items;
}

Children HalvoLayoutBase::measure(const QList<QQuickItem *> &items) const
{
    Children children;
    children.count = int(items.size());
    children.idealWidth = [items](int i) {
        polishTree(items[i]);
        return items[i]->implicitWidth();
    };
    children.heightAt = [items](int i, double w) {
        QQuickItem *item = items[i];
        item->setWidth(w);
        polishTree(item);
        return item->implicitHeight();
    };
    return children;
}

void HalvoLayoutBase::place(const QList<QQuickItem *> &items, const std::vector<Frame> &frames)
{
    if (frames.size() != std::size_t(items.size()))
        return;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Frame &f = frames[std::size_t(i)];
        items[i]->setPosition(QPointF(f.x, f.y));
        items[i]->setSize(QSizeF(f.width, f.height));
    }
}

void HalvoLayoutBase::relayout()
{
    if (m_laying)
        return;
    m_laying = true;
    const QList<QQuickItem *> items = laidOutChildren();
    const Children children = measure(items);
    // The ideal width needs no heights: measured, every child would be laid out once more at a
    // width it is not given.
    Children widths = children;
    widths.heightAt = [](int, double) { return 0.0; };
    const double ideal = sizeFor(widths, std::nullopt).width;
    setImplicitWidth(ideal);
    const double w = width() > 0 ? width() : ideal;
    const std::vector<Frame> frames = framesFor(children, w);
    place(items, frames);
    setImplicitHeight(sizeFor(children, w).height);
    // The last measurement left every child at its final width; put the frames back exactly.
    place(items, frames);
    m_laying = false;
}

void HalvoWorkLayout::setSideWidth(qreal w)
{
    if (qFuzzyCompare(w, m_sideWidth))
        return;
    m_sideWidth = w;
    Q_EMIT sideWidthChanged();
    polish();
}

Size HalvoWorkLayout::sizeFor(const Children &c, std::optional<double> width) const
{
    return workLayoutSize(c, width, m_sideWidth, gap());
}

std::vector<Frame> HalvoWorkLayout::framesFor(const Children &c, double width) const
{
    return workLayoutFrames(c, {0, 0, width, 0}, m_sideWidth, gap());
}

void HalvoHeaderLayout::setMinimumTitle(qreal w)
{
    if (qFuzzyCompare(w, m_minimumTitle))
        return;
    m_minimumTitle = w;
    Q_EMIT minimumTitleChanged();
    polish();
}

Size HalvoHeaderLayout::sizeFor(const Children &c, std::optional<double> width) const
{
    return headerLayoutSize(c, width, gap(), m_minimumTitle);
}

std::vector<Frame> HalvoHeaderLayout::framesFor(const Children &c, double width) const
{
    return headerLayoutFrames(c, width, gap(), m_minimumTitle);
}

Size HalvoActionWrap::sizeFor(const Children &c, std::optional<double> width) const
{
    return actionWrapSize(c, width, gap());
}

std::vector<Frame> HalvoActionWrap::framesFor(const Children &c, double width) const
{
    return actionWrapRows(c, width, gap()).frames;
}

void WorkspaceColumns::setMinimum(qreal m)
{
    if (qFuzzyCompare(m, m_minimum))
        return;
    m_minimum = m;
    Q_EMIT minimumChanged();
    polish();
}

Size WorkspaceColumns::sizeFor(const Children &c, std::optional<double> width) const
{
    return workspaceColumnsSize(c, width, m_minimum, gap());
}

std::vector<Frame> WorkspaceColumns::framesFor(const Children &c, double width) const
{
    const int columns = workspaceColumnCount(std::max(width, 1.0), m_minimum, gap());
    if (columns != m_columns) {
        m_columns = columns;
        Q_EMIT const_cast<WorkspaceColumns *>(this)->columnsChanged();
    }
    return workspaceColumnsFrames(c, {0, 0, width, 0}, m_minimum, gap());
}
