#include "ShotLayouts.h"

#include <algorithm>

using halvo::design::Children;
using halvo::design::Frame;
using halvo::design::Size;

namespace halvo::pages {

namespace {
struct PlanMeasure {
    bool twoColumns = false;
    double column = 0;
    double h[3] = {0, 0, 0};
};

PlanMeasure measurePlan(const Children &children, double width, double gap, double breakpoint)
{
    PlanMeasure m;
    m.twoColumns = width >= breakpoint;
    m.column = m.twoColumns ? (width - gap) * 0.5 : width;
    for (int i = 0; i < 3; ++i)
        m.h[i] = children.heightAt(i, m.column);
    return m;
}

double widthOrDefault(std::optional<double> width, double fallback) { return std::max(width.value_or(fallback), 1.0); }
} // namespace

Size shotPlanSize(const Children &children, std::optional<double> width, double gap, double breakpoint)
{
    if (children.count != 3)
        return {};
    const double w = widthOrDefault(width, shotPlanDefaultWidth);
    const PlanMeasure m = measurePlan(children, w, gap, breakpoint);
    const double height = m.twoColumns ? std::max(m.h[1], m.h[0] + gap + m.h[2]) : m.h[0] + m.h[1] + m.h[2] + 2 * gap;
    return {w, height};
}

std::vector<Frame> shotPlanFrames(const Children &children, Frame bounds, double gap, double breakpoint)
{
    if (children.count != 3)
        return {};
    const PlanMeasure m = measurePlan(children, bounds.width, gap, breakpoint);
    const double x = bounds.x, y = bounds.y, c = m.column;
    if (m.twoColumns)
        return {{x, y, c, m.h[0]}, {x + c + gap, y, c, m.h[1]}, {x, y + m.h[0] + gap, c, m.h[2]}};
    return {{x, y, c, m.h[0]}, {x, y + m.h[0] + gap, c, m.h[1]}, {x, y + m.h[0] + m.h[1] + 2 * gap, c, m.h[2]}};
}

Size takeColumnsSize(const Children &children, std::optional<double> width, double sideWidth, double breakpoint,
                     double gap)
{
    if (children.count != 2)
        return {};
    const double w = widthOrDefault(width, takeColumnsDefaultWidth);
    if (w >= breakpoint)
        return {w, std::max(children.heightAt(0, w - sideWidth - gap), children.heightAt(1, sideWidth))};
    return {w, children.heightAt(0, w) + children.heightAt(1, w) + gap};
}

std::vector<Frame> takeColumnsFrames(const Children &children, Frame bounds, double sideWidth, double breakpoint,
                                     double gap)
{
    if (children.count != 2)
        return {};
    const double b = bounds.width;
    if (b >= breakpoint) {
        const double main = b - sideWidth - gap;
        return {{bounds.x, bounds.y, main, children.heightAt(0, main)},
                {bounds.x + b - sideWidth, bounds.y, sideWidth, children.heightAt(1, sideWidth)}};
    }
    const double h = children.heightAt(0, b);
    return {{bounds.x, bounds.y, b, h}, {bounds.x, bounds.y + h + gap, b, children.heightAt(1, b)}};
}

} // namespace halvo::pages

void ShotPlanLayout::setBreakpoint(qreal value)
{
    if (qFuzzyCompare(value, m_breakpoint))
        return;
    m_breakpoint = value;
    Q_EMIT breakpointChanged();
    polish();
}

Size ShotPlanLayout::sizeFor(const Children &c, std::optional<double> width) const
{
    return halvo::pages::shotPlanSize(c, width, gap(), m_breakpoint);
}

std::vector<Frame> ShotPlanLayout::framesFor(const Children &c, double width) const
{
    return halvo::pages::shotPlanFrames(c, {0, 0, width, 0}, gap(), m_breakpoint);
}

void HalvoTakeColumns::setBreakpoint(qreal value)
{
    if (qFuzzyCompare(value, m_breakpoint))
        return;
    m_breakpoint = value;
    Q_EMIT breakpointChanged();
    polish();
}

void HalvoTakeColumns::setSideWidth(qreal value)
{
    if (qFuzzyCompare(value, m_sideWidth))
        return;
    m_sideWidth = value;
    Q_EMIT sideWidthChanged();
    polish();
}

Size HalvoTakeColumns::sizeFor(const Children &c, std::optional<double> width) const
{
    return halvo::pages::takeColumnsSize(c, width, m_sideWidth, m_breakpoint, gap());
}

std::vector<Frame> HalvoTakeColumns::framesFor(const Children &c, double width) const
{
    return halvo::pages::takeColumnsFrames(c, {0, 0, width, 0}, m_sideWidth, m_breakpoint, gap());
}
