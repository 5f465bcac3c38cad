#pragma once

#include <functional>
#include <optional>
#include <vector>

// Pure geometry of the custom layouts. Children are measured through callbacks: the ideal width
// (no proposal) and the height a child needs at a given width. The width of a size never depends
// on the heights.
namespace halvo::design {

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size &, const Size &) = default;
};

struct Frame {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Frame &, const Frame &) = default;
};

struct Children {
    int count = 0;
    std::function<double(int)> idealWidth;
    std::function<double(int, double)> heightAt;
};

// Sheets: the requested size, reduced to fit the presenting window's content area (or the
// screen's visible frame) less 40 each way; 960 x 640 without either.
Size sheetSize(Size requested, std::optional<Size> windowContent, std::optional<Size> screenVisible);

// Page body: main and side column side by side from 840 wide, else stacked.
inline constexpr double workLayoutBreakpoint = 840;
inline constexpr double workLayoutDefaultWidth = 1120;
Size workLayoutSize(const Children &children, std::optional<double> proposedWidth, double sideWidth, double gap);
std::vector<Frame> workLayoutFrames(const Children &children, Frame bounds, double sideWidth, double gap);

// Header: title block and actions side by side while the title keeps minimumTitle, else stacked.
inline constexpr double headerLayoutDefaultWidth = 800;
std::vector<Frame> headerLayoutFrames(const Children &children, double width, double gap, double minimumTitle);
Size headerLayoutSize(const Children &children, std::optional<double> proposedWidth, double gap, double minimumTitle);

// Action wrap: buttons in rows that wrap, every child at least 44 x 44.
inline constexpr double minimumControl = 44;
struct WrapRows {
    std::vector<Frame> frames;
    double height = 0;
};
WrapRows actionWrapRows(const Children &children, double width, double gap);
Size actionWrapSize(const Children &children, std::optional<double> proposedWidth, double gap);

// Workspace grid: two equal columns when 2 x minimum + gap fits, else one.
inline constexpr double workspaceColumnsDefaultWidth = 1120;
int workspaceColumnCount(double width, double minimum, double gap);
Size workspaceColumnsSize(const Children &children, std::optional<double> proposedWidth, double minimum, double gap);
std::vector<Frame> workspaceColumnsFrames(const Children &children, Frame bounds, double minimum, double gap);

// Completion line: the bar's share of the track.
double completionBarWidth(double trackWidth, int done, int total);

} // namespace halvo::design
