#include "Geometry.h"

#include <algorithm>

namespace halvo::design {

Size sheetSize(Size requested, std::optional<Size> windowContent, std::optional<Size> screenVisible)
{
    Size available{960, 640};
    if (windowContent)
        available = {windowContent->width - 40, windowContent->height - 40};
    else if (screenVisible)
        available = {screenVisible->width - 40, screenVisible->height - 40};
    available.width = std::max(available.width, 1.0);
    available.height = std::max(available.height, 1.0);
    return {std::min(available.width, requested.width), std::min(available.height, requested.height)};
}

Size workLayoutSize(const Children &children, std::optional<double> proposedWidth, double sideWidth, double gap)
{
    if (children.count != 2)
        return {};
    const double w = std::max(proposedWidth.value_or(workLayoutDefaultWidth), 1.0);
    if (w >= workLayoutBreakpoint) {
        const double main = children.heightAt(0, w - sideWidth - gap);
        const double side = children.heightAt(1, sideWidth);
        return {w, std::max(main, side)};
    }
    return {w, children.heightAt(0, w) + gap + children.heightAt(1, w)};
}

std::vector<Frame> workLayoutFrames(const Children &children, Frame bounds, double sideWidth, double gap)
{
    if (children.count != 2)
        return {};
    if (bounds.width >= workLayoutBreakpoint) {
        const double mainWidth = bounds.width - sideWidth - gap;
        return {
            {bounds.x, bounds.y, mainWidth, children.heightAt(0, mainWidth)},
            {bounds.x + mainWidth + gap, bounds.y, sideWidth, children.heightAt(1, sideWidth)},
        };
    }
    const double mainHeight = children.heightAt(0, bounds.width);
    return {
        {bounds.x, bounds.y, bounds.width, mainHeight},
        {bounds.x, bounds.y + mainHeight + gap, bounds.width, children.heightAt(1, bounds.width)},
    };
}

std::vector<Frame> headerLayoutFrames(const Children &children, double width, double gap, double minimumTitle)
{
    const double w = std::max(width, 1.0);
    if (children.count == 1)
        return {{0, 0, w, children.heightAt(0, w)}};
    if (children.count != 2)
        return {};
    const double actions = std::min(children.idealWidth(1), w);
    if (w >= minimumTitle + gap + actions) {
        const double titleWidth = w - actions - gap;
        return {
            {0, 0, titleWidth, children.heightAt(0, titleWidth)},
            {w - actions, 0, actions, children.heightAt(1, actions)},
        };
    }
    const double titleHeight = children.heightAt(0, w);
    return {
        {0, 0, w, titleHeight},
        {0, titleHeight + gap, w, children.heightAt(1, w)},
    };
}

namespace {
double lowestEdge(const std::vector<Frame> &frames)
{
    double bottom = 0;
    for (const Frame &f : frames)
        bottom = std::max(bottom, f.y + f.height);
    return bottom;
}
} // namespace

Size headerLayoutSize(const Children &children, std::optional<double> proposedWidth, double gap, double minimumTitle)
{
    const double w = std::max(proposedWidth.value_or(headerLayoutDefaultWidth), 1.0);
    return {w, lowestEdge(headerLayoutFrames(children, w, gap, minimumTitle))};
}

WrapRows actionWrapRows(const Children &children, double width, double gap)
{
    const double w = std::max(width, 1.0);
    WrapRows rows;
    double x = 0, y = 0, rowHeight = 0;
    for (int i = 0; i < children.count; ++i) {
        const double ideal = std::max(children.idealWidth(i), minimumControl);
        const double measureWidth = std::min(ideal, w);
        const double measuredHeight = children.heightAt(i, measureWidth);
        const double childWidth = std::min(std::max(measureWidth, minimumControl), w);
        const double childHeight = std::max(measuredHeight, minimumControl);
        if (x > 0 && x + childWidth > w) {
            y += rowHeight + gap;
            x = 0;
            rowHeight = 0;
        }
        rows.frames.push_back({x, y, childWidth, childHeight});
        rowHeight = std::max(rowHeight, childHeight);
        x += childWidth + gap;
    }
    rows.height = y + rowHeight;
    return rows;
}

Size actionWrapSize(const Children &children, std::optional<double> proposedWidth, double gap)
{
    double w = 0;
    if (proposedWidth) {
        w = *proposedWidth;
    } else {
        for (int i = 0; i < children.count; ++i)
            w += std::max(children.idealWidth(i), minimumControl);
        w += gap * std::max(children.count - 1, 0);
    }
    w = std::max(w, 1.0);
    return {w, actionWrapRows(children, w, gap).height};
}

int workspaceColumnCount(double width, double minimum, double gap) { return 2 * minimum + gap <= width ? 2 : 1; }

Size workspaceColumnsSize(const Children &children, std::optional<double> proposedWidth, double minimum, double gap)
{
    const double w = std::max(proposedWidth.value_or(workspaceColumnsDefaultWidth), 1.0);
    if (children.count == 0)
        return {w, 0};
    const std::vector<Frame> frames = workspaceColumnsFrames(children, {0, 0, w, 0}, minimum, gap);
    return {w, lowestEdge(frames)};
}

std::vector<Frame> workspaceColumnsFrames(const Children &children, Frame bounds, double minimum, double gap)
{
    const double w = std::max(bounds.width, 1.0);
    const int columns = workspaceColumnCount(w, minimum, gap);
    const double column = columns == 2 ? (w - gap) / 2 : w;
    std::vector<Frame> frames;
    double y = bounds.y;
    for (int first = 0; first < children.count; first += columns) {
        double rowHeight = 0;
        const int last = std::min(first + columns, children.count);
        for (int i = first; i < last; ++i) {
            const double h = children.heightAt(i, column);
            frames.push_back({bounds.x + (column + gap) * (i - first), y, column, h});
            rowHeight = std::max(rowHeight, h);
        }
        y += rowHeight + gap;
    }
    return frames;
}

double completionBarWidth(double trackWidth, int done, int total)
{
    if (total < 1)
        return 0;
    return trackWidth * std::max(0, std::min(done, total)) / total;
}

} // namespace halvo::design
