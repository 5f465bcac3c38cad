#pragma once

#include "Geometry.h"
#include "LayoutItems.h"

#include <optional>
#include <vector>

namespace halvo::pages {

// The shot page's plan: exactly three children. From `breakpoint` wide, two columns (the first
// and third child on the left, the second on the right); below it, the three stacked `gap`
// apart. No proposed width measures at 1120; any other child count takes no space.
inline constexpr double shotPlanDefaultWidth = 1120;
design::Size shotPlanSize(const design::Children &children, std::optional<double> width, double gap, double breakpoint);
std::vector<design::Frame> shotPlanFrames(const design::Children &children, design::Frame bounds, double gap,
                                          double breakpoint);

// The take page's body: exactly two children, a main column and a side column of `sideWidth`,
// side by side from `breakpoint` wide, else stacked `gap` apart. No proposed width measures at
// 992; any other child count takes no space.
inline constexpr double takeColumnsDefaultWidth = 992;
design::Size takeColumnsSize(const design::Children &children, std::optional<double> width, double sideWidth,
                             double breakpoint, double gap);
std::vector<design::Frame> takeColumnsFrames(const design::Children &children, design::Frame bounds, double sideWidth,
                                             double breakpoint, double gap);

} // namespace halvo::pages

// The Qt Quick items over the two geometries (see HalvoLayoutBase for how children are measured).
class ShotPlanLayout : public HalvoLayoutBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal breakpoint READ breakpoint WRITE setBreakpoint NOTIFY breakpointChanged)
public:
    using HalvoLayoutBase::HalvoLayoutBase;
    qreal breakpoint() const { return m_breakpoint; }
    void setBreakpoint(qreal value);
Q_SIGNALS:
    void breakpointChanged();

protected:
    halvo::design::Size sizeFor(const halvo::design::Children &c, std::optional<double> width) const override;
    std::vector<halvo::design::Frame> framesFor(const halvo::design::Children &c, double width) const override;

private:
    qreal m_breakpoint = 764;
};

class HalvoTakeColumns : public HalvoLayoutBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal breakpoint READ breakpoint WRITE setBreakpoint NOTIFY breakpointChanged)
    Q_PROPERTY(qreal sideWidth READ sideWidth WRITE setSideWidth NOTIFY sideWidthChanged)
public:
    using HalvoLayoutBase::HalvoLayoutBase;
    qreal breakpoint() const { return m_breakpoint; }
    void setBreakpoint(qreal value);
    qreal sideWidth() const { return m_sideWidth; }
    void setSideWidth(qreal value);
Q_SIGNALS:
    void breakpointChanged();
    void sideWidthChanged();

protected:
    halvo::design::Size sizeFor(const halvo::design::Children &c, std::optional<double> width) const override;
    std::vector<halvo::design::Frame> framesFor(const halvo::design::Children &c, double width) const override;

private:
    qreal m_breakpoint = 760;
    qreal m_sideWidth = 280;
};
