#include "Geometry.h"

#include <gtest/gtest.h>

#include <vector>

using namespace halvo::design;

namespace {
// Children of fixed ideal widths whose height does not depend on width.
Children fixed(std::vector<double> ideal, std::vector<double> heights)
{
    Children c;
    c.count = int(ideal.size());
    c.idealWidth = [ideal](int i) { return ideal[std::size_t(i)]; };
    c.heightAt = [heights](int i, double) { return heights[std::size_t(i)]; };
    return c;
}

// Children that wrap like text: area / width, recording the widths they were measured at.
Children wrapping(std::vector<double> areas, std::vector<double> *measured)
{
    Children c;
    c.count = int(areas.size());
    c.idealWidth = [areas](int i) { return areas[std::size_t(i)] / 20; };
    c.heightAt = [areas, measured](int i, double w) {
        if (measured)
            measured->push_back(w);
        return areas[std::size_t(i)] / w;
    };
    return c;
}
} // namespace

TEST(SheetFrame, RequestsAreReducedToTheAvailableArea)
{
    struct Row {
        Size request;
        std::optional<Size> window, screen;
        Size expected;
    };
    const Row rows[] = {
        {{1100, 800}, Size{1000, 680}, std::nullopt, {960, 640}},
        {{540, 560}, Size{1380, 900}, std::nullopt, {540, 560}},
        {{540, 560}, Size{30, 30}, std::nullopt, {1, 1}},
        {{1100, 800}, std::nullopt, Size{1440, 875}, {1100, 800}},
        {{1100, 900}, std::nullopt, Size{1440, 875}, {1100, 835}},
        {{1100, 800}, std::nullopt, std::nullopt, {960, 640}},
        {{570, 620}, std::nullopt, std::nullopt, {570, 620}},
        {{0.5, 0.25}, Size{1380, 900}, std::nullopt, {0.5, 0.25}}, // honoured even below 1
        {{1100, 800}, Size{1000, 680}, Size{3000, 2000}, {960, 640}}, // the window comes first
    };
    for (const Row &r : rows)
        EXPECT_EQ(sheetSize(r.request, r.window, r.screen), r.expected) << r.request.width << "x" << r.request.height;
}

TEST(WorkLayout, TwoColumnsFromTheBreakpoint)
{
    std::vector<double> measured;
    const Children c = wrapping({67600, 30000}, &measured);
    const auto frames = workLayoutFrames(c, {0, 0, 1000, 0}, 300, 24);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], (Frame{0, 0, 676, 100}));
    EXPECT_EQ(frames[1], (Frame{700, 0, 300, 100}));
    EXPECT_EQ(workLayoutSize(c, 1000, 300, 24), (Size{1000, 100}));

    // bounds offset: the side column starts at minX + main width + gap
    const auto shifted = workLayoutFrames(c, {50, 10, 1000, 0}, 300, 24);
    EXPECT_EQ(shifted[1].x, 750);
    EXPECT_EQ(shifted[1].y, 10);

    EXPECT_EQ(workLayoutFrames(c, {0, 0, 840, 0}, 300, 24)[1].x, 540); // exactly 840: two columns
    const auto narrow = workLayoutFrames(fixed({0, 0}, {80, 30}), {0, 0, 839.5, 0}, 300, 24);
    EXPECT_EQ(narrow[0], (Frame{0, 0, 839.5, 80}));
    EXPECT_EQ(narrow[1], (Frame{0, 104, 839.5, 30}));
    EXPECT_EQ(workLayoutSize(fixed({0, 0}, {80, 30}), 839.5, 300, 24), (Size{839.5, 134}));
}

TEST(WorkLayout, WithoutAProposalAndWithOtherChildCounts)
{
    EXPECT_EQ(workLayoutSize(fixed({0, 0}, {80, 30}), std::nullopt, 300, 24), (Size{1120, 80}));
    EXPECT_EQ(workLayoutSize(fixed({0}, {80}), 1000, 300, 24), (Size{0, 0}));
    EXPECT_EQ(workLayoutSize(fixed({0, 0, 0}, {1, 2, 3}), 1000, 300, 24), (Size{0, 0}));
    EXPECT_TRUE(workLayoutFrames(fixed({0}, {80}), {0, 0, 1000, 0}, 300, 24).empty());
    EXPECT_TRUE(workLayoutFrames(fixed({0, 0, 0}, {1, 2, 3}), {0, 0, 1000, 0}, 300, 24).empty());
}

TEST(HeaderLayout, SideBySideWhileTheTitleKeepsItsMinimum)
{
    const Children c = fixed({999, 300}, {60, 44});
    struct Row {
        double width;
        Frame title, actions;
    };
    const Row rows[] = {
        {800, {0, 0, 484, 60}, {500, 0, 300, 44}},
        {476, {0, 0, 160, 60}, {176, 0, 300, 44}},
        {475, {0, 0, 475, 60}, {0, 76, 475, 44}},
    };
    for (const Row &r : rows) {
        const auto frames = headerLayoutFrames(c, r.width, 16, 160);
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0], r.title) << r.width;
        EXPECT_EQ(frames[1], r.actions) << r.width;
    }
    EXPECT_EQ(headerLayoutSize(c, 475, 16, 160), (Size{475, 120}));
    EXPECT_EQ(headerLayoutSize(c, std::nullopt, 16, 160).width, 800);
}

TEST(HeaderLayout, WideActionsAreReducedAndStacked)
{
    const auto frames = headerLayoutFrames(fixed({100, 900}, {30, 44}), 600, 16, 160);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], (Frame{0, 46, 600, 44}));
    const auto one = headerLayoutFrames(fixed({100}, {30}), 0, 16, 160); // width raised to 1
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], (Frame{0, 0, 1, 30}));
    EXPECT_TRUE(headerLayoutFrames(fixed({}, {}), 600, 16, 160).empty());
    EXPECT_TRUE(headerLayoutFrames(fixed({1, 2, 3}, {1, 2, 3}), 600, 16, 160).empty());
    EXPECT_EQ(headerLayoutSize(fixed({}, {}), 600, 16, 160), (Size{600, 0}));
}

TEST(ActionWrap, RowsWrapAndEveryChildTakes44)
{
    const WrapRows rows = actionWrapRows(fixed({120, 120, 80}, {44, 44, 44}), 300, 12);
    ASSERT_EQ(rows.frames.size(), 3u);
    EXPECT_EQ(rows.frames[0], (Frame{0, 0, 120, 44}));
    EXPECT_EQ(rows.frames[1], (Frame{132, 0, 120, 44}));
    EXPECT_EQ(rows.frames[2], (Frame{0, 56, 80, 44}));
    EXPECT_EQ(rows.height, 100);

    const WrapRows small = actionWrapRows(fixed({30}, {20}), 300, 12);
    EXPECT_EQ(small.frames[0], (Frame{0, 0, 44, 44}));

    const WrapRows wide = actionWrapRows(fixed({100, 500}, {44, 44}), 300, 12);
    EXPECT_EQ(wide.frames[1], (Frame{0, 56, 300, 44})); // its own row, at most the width
}

TEST(ActionWrap, SizeWithoutAProposalIsOneUnbrokenRow)
{
    EXPECT_EQ(actionWrapSize(fixed({120, 120, 80}, {44, 44, 44}), std::nullopt, 12), (Size{344, 44}));
    EXPECT_EQ(actionWrapSize(fixed({30, 30}, {10, 10}), std::nullopt, 12), (Size{100, 44}));
    EXPECT_EQ(actionWrapSize(fixed({}, {}), std::nullopt, 12), (Size{1, 0}));
    EXPECT_EQ(actionWrapSize(fixed({120, 120, 80}, {44, 44, 44}), 300, 12), (Size{300, 100}));
}

TEST(ActionWrap, InsideAHeaderTheRowMovesBelowTheTitleAndBreaks)
{
    // The header measures the wrap by its one-row width; below the title it gets the full width.
    const Children actions = fixed({120, 120, 80}, {44, 44, 44});
    Children header;
    header.count = 2;
    header.idealWidth = [&](int i) { return i == 0 ? 900.0 : actionWrapSize(actions, std::nullopt, 12).width; };
    header.heightAt = [&](int i, double w) { return i == 0 ? 30.0 : actionWrapSize(actions, w, 12).height; };
    EXPECT_EQ(headerLayoutFrames(header, 600, 16, 160)[1], (Frame{256, 0, 344, 44}));
    EXPECT_EQ(headerLayoutFrames(header, 300, 16, 160)[1], (Frame{0, 46, 300, 100}));
}

TEST(WorkspaceColumns, TwoColumnsFrom620WithMinimum300AndGap20)
{
    struct Row {
        double width;
        int columns;
    };
    for (const Row &r : {Row{620, 2}, Row{619.5, 1}, Row{1120, 2}, Row{300, 1}})
        EXPECT_EQ(workspaceColumnCount(r.width, 300, 20), r.columns) << r.width;

    const Children three = fixed({0, 0, 0}, {50, 70, 40});
    const auto frames = workspaceColumnsFrames(three, {0, 0, 700, 0}, 300, 20);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], (Frame{0, 0, 340, 50}));
    EXPECT_EQ(frames[1], (Frame{360, 0, 340, 70}));
    EXPECT_EQ(frames[2], (Frame{0, 90, 340, 40})); // alone in the second row, at the left
    EXPECT_EQ(workspaceColumnsSize(three, 700, 300, 20), (Size{700, 130})); // one gap between rows

    const auto single = workspaceColumnsFrames(three, {0, 0, 500, 0}, 300, 20);
    EXPECT_EQ(single[2], (Frame{0, 160, 500, 40}));
    EXPECT_EQ(workspaceColumnsSize(three, 500, 300, 20), (Size{500, 200}));
}

TEST(WorkspaceColumns, WithoutAProposalAndWithoutChildren)
{
    std::vector<double> measured;
    const Children c = wrapping({10000, 10000}, &measured);
    EXPECT_EQ(workspaceColumnsSize(c, std::nullopt, 300, 20).width, 1120);
    EXPECT_EQ(measured, (std::vector<double>{550, 550}));
    EXPECT_EQ(workspaceColumnsSize(fixed({}, {}), 800, 300, 20), (Size{800, 0}));
    EXPECT_EQ(workspaceColumnsSize(fixed({}, {}), std::nullopt, 300, 20), (Size{1120, 0}));
}

TEST(CompletionLine, BarWidthIsClampedToTheTrack)
{
    EXPECT_DOUBLE_EQ(completionBarWidth(200, 3, 8), 75);
    EXPECT_DOUBLE_EQ(completionBarWidth(200, 10, 8), 200);
    EXPECT_DOUBLE_EQ(completionBarWidth(200, 5, 0), 0);
    EXPECT_DOUBLE_EQ(completionBarWidth(200, 0, 8), 0);
    EXPECT_DOUBLE_EQ(completionBarWidth(200, -2, 8), 0);
}
