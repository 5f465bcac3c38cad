#include "documents/CallSheetGrid.h"

namespace halvo::CallSheetGrid {

namespace {

using pdf::Rect;

constexpr double headerFill = 0.851;
constexpr double bandFill = 0.949;

struct Builder {
    FormPage page;
    void cell(double x0, double y0, double x1, double y1, double fill = -1)
    {
        page.cells.push_back({Rect{x0, y0, x1 - x0, y1 - y0}, fill, true});
    }
    void band(double x0, double y0, double x1, double y1, double fill = bandFill)
    {
        page.bands.push_back({Rect{x0, y0, x1 - x0, y1 - y0}, fill, false});
    }
    void frame(double x0, double y0, double x1, double y1) { page.frames.push_back({x0, y0, x1 - x0, y1 - y0}); }
    // One row of cells between the given edges; the first cell reaches out to `left`.
    template <std::size_t N>
    void row(const std::array<double, N> &edges, double left, double y0, double y1, double fill = -1)
    {
        for (std::size_t k = 0; k + 1 < N; ++k)
            cell(k == 0 ? left : edges[k], y0, edges[k + 1], y1, fill);
    }
};

FormPage makeFront()
{
    Builder b;
    b.page.width = frontWidth;
    b.page.height = frontHeight;
    // Header, left: company, office, phone, five contact rows.
    b.cell(50, 20, 245, 41.5);
    b.cell(50, 41.5, 245, 74.5);
    b.cell(50, 74.5, 245, 88.45);
    for (int i = 0; i < 5; ++i) {
        const double y0 = 88.45 + 12.1 * i, y1 = i == 4 ? 148.95 : 88.45 + 12.1 * (i + 1);
        b.cell(50, y0, 139.5, y1, bandFill);
        b.cell(139.5, y0, 245, y1);
    }
    // Header, centre: title, hint, general call, set medic.
    b.cell(245, 20, 459, 58.5);
    b.cell(245, 58.5, 459, 77, bandFill);
    b.cell(245, 77, 459, 127);
    b.cell(245, 127, 459, 148.95);
    // Header, right: form title, date, day and breakfast, calls, weather.
    b.cell(459, 20, 648, 39.5, headerFill);
    b.cell(459, 39.5, 505, 58.5, bandFill);
    b.cell(505, 39.5, 648, 58.5);
    b.cell(459, 58.5, 493.5, 75, bandFill);
    b.cell(493.5, 58.5, 543.5, 75);
    b.cell(543.5, 58.5, 609, 75, bandFill);
    b.cell(609, 58.5, 648, 75);
    constexpr std::array<double, 5> mealBounds{75, 88.75, 100.5, 112.5, 124.5};
    for (std::size_t i = 0; i + 1 < mealBounds.size(); ++i) {
        b.cell(459, mealBounds[i], 556.5, mealBounds[i + 1], bandFill);
        b.cell(556.5, mealBounds[i], 648, mealBounds[i + 1]);
    }
    b.cell(459, 124.5, 480, 175, headerFill);
    b.cell(480, 124.5, 648, 148.5);
    b.cell(480, 148.5, 648, 161.5);
    b.cell(480, 161.5, 648, 175);
    // Versions and rules, safety line.
    b.cell(50, 148.95, 211.5, 175);
    b.cell(211.5, 148.95, 459, 161.5);
    b.cell(211.5, 161.5, 459, 175);
    b.cell(50, 175, 648, 189.5, bandFill);
    b.frame(50, 20, 648, 189.5);
    // Schedule: heading, rows 1–4 beside the tall location cell, company move, row 5, foot.
    b.row(scheduleEdges, 50, 189.5, 202.6, headerFill);
    constexpr std::array<double, 5> rowBounds{202.6, 238.25, 274.55, 310.85, 346.85};
    for (std::size_t r = 0; r + 1 < rowBounds.size(); ++r)
        for (std::size_t k = 0; k + 2 < scheduleEdges.size(); ++k)
            b.cell(k == 0 ? 50 : scheduleEdges[k], rowBounds[r], scheduleEdges[k + 1], rowBounds[r + 1]);
    b.cell(scheduleEdges[5], 202.6, 648, 346.85);
    b.cell(50, 346.85, 648, 358.8, bandFill);
    b.row(scheduleEdges, 50, 358.8, 394.35);
    b.cell(50, 394.35, 379.5, 408.1);
    b.cell(379.5, 394.35, 505.5, 408.1, bandFill);
    b.cell(505.5, 394.35, 556.4, 408.1);
    b.cell(556.4, 394.35, 648, 408.1, bandFill);
    b.frame(50, 189.5, 648, 408.1);
    // Cast table.
    b.row(castEdges, 50, 408.1, 419.75, headerFill);
    for (int k = 0; k < castRows; ++k) {
        const double y0 = k == 0 ? 419.75 : 419.82 + castRowPitch * k;
        const double y1 = k == castRows - 1 ? 538.97 : 431.68 + castRowPitch * k;
        if (k % 2 == 1)
            b.band(50, y0, 648, y1);
        b.row(castEdges, 50, y0, y1);
    }
    b.frame(50, 408.1, 648, 538.97);
    // Background table (rows as bands: notes may fill its body), special instructions.
    b.cell(50, 538.97, 290.3, 550.8, headerFill);
    b.cell(290.3, 538.97, 648, 550.8, headerFill);
    b.row(backgroundEdges, 50, 550.8, 564.5, bandFill);
    for (int i = 1; i < backgroundRows; i += 2)
        b.band(50, backgroundRowTop + backgroundRowPitch * i, 290.3, backgroundRowTop + backgroundRowPitch * (i + 1));
    b.cell(50, 564.5, backgroundEdges[1], 706);
    b.cell(backgroundEdges[1], 564.5, 290.3, 706);
    b.cell(50, 706, 244, 720.15);
    b.cell(244, 706, 290.3, 720.15);
    for (std::size_t r = 0; r + 1 < instructionTops.size(); ++r) {
        const double y0 = r == 0 ? 550.8 : instructionTops[r];
        const double y1 = r + 2 == instructionTops.size() ? 720.15 : instructionTops[r + 1];
        b.cell(290.3, y0, 357.5, y1, bandFill);
        b.cell(357.5, y0, 648, y1);
    }
    b.frame(50, 538.97, 648, 720.15);
    // Advance schedule (rows as bands: notes may fill the second column), signatures.
    b.cell(50, 720.15, 648, 734.6, headerFill);
    b.row(advanceEdges, 50, 734.6, 749.45, bandFill);
    for (int i : {1, 3})
        b.band(50, advanceRowTops[i] - 0.5, 648, advanceRowTops[i] + advanceRowHeight + 0.5);
    b.row(advanceEdges, 50, 749.45, 854.75);
    b.cell(50, 854.75, 340, 870);
    b.cell(340, 854.75, 648, 870);
    b.frame(50, 720.15, 648, 870);
    return b.page;
}

void blockCells(Builder &b, const Block &block, double nextTop)
{
    const BlockColumns &c = block.right ? rightColumns : leftColumns;
    const double x0 = block.right ? 323.85 : 26.6;
    const double roleStart = block.right ? 339.25 : 41.05;
    const double end = block.right ? 587 : 323.85;
    const double headerBottom = block.top + 9.6;
    b.cell(x0, block.top - 0.3, roleStart, headerBottom, bandFill);
    b.cell(roleStart, block.top - 0.3, c.call, headerBottom, bandFill);
    b.cell(c.call, block.top - 0.3, end, headerBottom, bandFill);
    // Staff rows have no padding: their text starts at the row top, so each rule runs 0.4 above it.
    for (int k = 0; k < block.rows; ++k) {
        const double y0 = k == 0 ? headerBottom : blockRowTop(block, k) - 0.4;
        double y1 = blockRowTop(block, k + 1) - 0.4;
        if (k == block.rows - 1 && y1 > nextTop - 0.3)
            y1 = nextTop - 0.3;
        b.cell(x0, y0, roleStart, y1);
        b.cell(roleStart, y0, c.name, y1);
        b.cell(c.name, y0, c.call, y1);
        b.cell(c.call, y0, end, y1);
    }
    const double bottom = std::min(blockRowTop(block, block.rows) - 0.4, nextTop - 0.3);
    b.frame(x0, block.top - 0.3, end, bottom);
}

FormPage makeBack()
{
    Builder b;
    b.page.width = backWidth;
    b.page.height = backHeight;
    b.cell(26.6, 17.5, 184.5, 44);
    b.cell(184.5, 17.5, 388.5, 44);
    b.cell(388.5, 17.5, 587, 42.5);
    b.cell(26.6, 44, 388.5, 64.5);
    b.cell(388.5, 42.5, 465.5, 64.5, bandFill);
    b.cell(465.5, 42.5, 587, 64.5);
    b.frame(26.6, 17.5, 587, 64.5);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        double nextTop = 10000;
        for (std::size_t j = i + 1; j < blocks.size(); ++j)
            if (blocks[j].right == blocks[i].right) {
                nextTop = blocks[j].top;
                break;
            }
        if (blocks[i].right && nextTop > mealTops[0])
            nextTop = mealTops[0];
        blockCells(b, blocks[i], nextTop);
    }
    for (double t : mealTops) {
        // The count cells have no padding either: rules 0.4 above each row's top.
        const double bounds[] = {t - 0.4, t + 8.48, t + 17.36, t + 27.06};
        for (int j = 0; j < 3; ++j) {
            const double split = j == 2 ? 541 : 462;
            b.cell(323.85, bounds[j], split, bounds[j + 1], j == 2 ? bandFill : -1);
            b.cell(split, bounds[j], 587, bounds[j + 1]);
        }
        b.frame(323.85, bounds[0], 587, bounds[3]);
    }
    const double emergencyX[] = {26.6, emergencyEdges[1], emergencyEdges[2], 587};
    for (int k = 0; k < 3; ++k) {
        b.cell(emergencyX[k], 599, emergencyX[k + 1], 613.5, headerFill);
        b.cell(emergencyX[k], 613.5, emergencyX[k + 1], 636.5);
    }
    b.cell(26.6, 636.5, 223.5, 655.2, bandFill);
    b.cell(223.5, 636.5, 587, 655.2, bandFill);
    b.cell(26.6, 655.2, 223.5, 701.5);
    b.cell(223.5, 655.2, 587, 701.5);
    b.cell(26.6, 701.5, 223.5, 719.5, bandFill);
    b.cell(223.5, 701.5, 587, 719.5, bandFill);
    b.cell(26.6, 719.5, 223.5, 757.4);
    b.cell(223.5, 719.5, 587, 757.4);
    b.frame(26.6, 599, 587, 757.4);
    return b.page;
}

} // namespace

const FormPage *formPage(int number)
{
    static const FormPage front = makeFront();
    static const FormPage back = makeBack();
    return number == 1 ? &front : number == 2 ? &back : nullptr;
}

void drawFormPage(pdf::Canvas &canvas, const FormPage &page)
{
    for (const auto &band : page.bands)
        canvas.fillRect(band.rect, pdf::Color::gray(band.fill));
    for (const auto &cell : page.cells)
        if (cell.fill >= 0)
            canvas.fillRect(cell.rect, pdf::Color::gray(cell.fill));
    for (const auto &cell : page.cells)
        canvas.strokeRect(cell.rect, 0.3, pdf::Color::gray(0.349));
    for (const auto &frame : page.frames)
        canvas.strokeRect(frame, 0.8, pdf::Color::gray(0));
}

} // namespace halvo::CallSheetGrid
