#pragma once

// The geometry of the two call-sheet form pages: the text positions the page writer uses and the
// rules and fills of the form drawn under them come from these tables. Points, top-left origin.

#include "documents/PdfCanvas.h"

#include <array>
#include <string_view>
#include <vector>

namespace halvo::CallSheetGrid {

inline constexpr double frontWidth = 720;
inline constexpr double frontHeight = 931.76;
inline constexpr double backWidth = 612;
inline constexpr double backHeight = 792;

// Front page: schedule table.
inline constexpr std::array<double, 7> scheduleEdges{51, 113, 379, 460.7, 505.5, 556.4, 648};
inline constexpr std::array<double, 5> scheduleRowTops{202.7, 238.3, 274.6, 310.9, 359.1};
inline constexpr std::array<double, 5> scheduleRowHeights{35.5, 36.2, 36.2, 35.7, 35.0};
inline constexpr double scheduleHeaderTop = 189.5;
// Front page: meal and call rows of the header.
inline constexpr std::array<double, 4> mealRowTops{75.5, 89, 101, 113};
// Front page: cast table.
inline constexpr std::array<double, 11> castEdges{51,    86.35, 196.5, 290.3, 316.8, 356.6,
                                                  408.7, 460.7, 505.5, 556.4, 648};
inline constexpr double castHeaderTop = 408.6;
inline constexpr double castRowTop = 419.9;
inline constexpr double castRowPitch = 11.86;
inline constexpr double castRowHeight = 11.7;
inline constexpr int castRows = 10;
// Front page: background table, special instructions, advance schedule.
inline constexpr std::array<double, 6> backgroundEdges{51, 73.1, 152.7, 196.5, 244.4, 290.3};
inline constexpr double backgroundRowTop = 565;
inline constexpr double backgroundRowPitch = 14;
inline constexpr int backgroundRows = 10;
inline constexpr std::array<double, 13> instructionTops{553, 571.5, 588.5, 607, 624,   636, 648,
                                                        659, 671,   683,   694, 707.2, 719};
inline constexpr std::array<double, 7> advanceEdges{51, 113, 379, 460.7, 505.5, 556.4, 648};
inline constexpr std::array<double, 4> advanceRowTops{749.9, 775.6, 802.3, 829.0};
inline constexpr double advanceRowHeight = 24.5;

// Back page: department blocks.
struct Block {
    std::string_view key;
    std::string_view zh;
    std::string_view en;
    bool right; // right-hand column
    double top;
    int rows;
};
// Casting has three rows: a fourth would run into the catering header at 413.5.
inline constexpr std::array<Block, 14> blocks{{
    {"production", "制片／导演组", "PRODUCTION", false, 65.9, 11},
    {"office", "制片办公室", "PRODUCTION OFFICE", false, 182.6, 6},
    {"accounting", "财务", "ACCOUNTING", false, 244.8, 2},
    {"script", "场记／编剧", "SCRIPT", false, 271.4, 3},
    {"camera", "摄影", "CAMERA", false, 306.9, 12},
    {"ge", "灯光／器械", "G&E", false, 422.4, 10},
    {"sound", "录音", "SOUND", false, 520.1, 7},
    {"art", "美术", "ART DEPARTMENT", true, 65.9, 7},
    {"sfx", "特殊效果", "SPECIAL EFFECTS", true, 147.1, 6},
    {"makeup", "化妆／发型", "MAKEUP/HAIR", true, 209.3, 5},
    {"wardrobe", "服装", "WARDROBE", true, 262.6, 7},
    {"locations", "场地", "LOCATIONS", true, 333.6, 4},
    {"casting", "选角", "CASTING", true, 378.0, 3},
    {"catering", "餐饮", "CATERING", true, 413.5, 5},
}};
struct BlockColumns {
    double number, numberWidth;
    double role, headingWidth, roleWidth;
    double name, nameWidth;
    double call, callWidth;
};
inline constexpr BlockColumns leftColumns{27.6, 13, 41.5, 236.9, 131.1, 172.6, 99.1, 271.7, 51.7};
inline constexpr BlockColumns rightColumns{324.3, 13, 341.2, 199.0, 121.7, 462.9, 80.8, 543.7, 41.5};
inline constexpr double blockHeaderHeight = 9;
inline constexpr double blockRowOffset = 10.2;
inline constexpr double blockRowPitch = 8.88;
inline constexpr double blockRowHeight = 8.7;
inline double blockRowTop(const Block &block, int row) { return block.top + blockRowOffset + blockRowPitch * row; }

// Back page: meals and emergency numbers.
inline constexpr std::array<double, 3> mealTops{475.7, 511.2, 546.7};
inline constexpr std::array<double, 4> emergencyEdges{28, 208.3, 375.1, 585.1};

// One cell of the form: its outline, an optional grey fill, and whether it holds text.
struct Cell {
    pdf::Rect rect;
    double fill = -1; // grey level, < 0 for none
    bool outline = true;
};
struct FormPage {
    double width = 0;
    double height = 0;
    std::vector<Cell> cells; // text cells, outlined
    std::vector<Cell> bands; // fills without outline (zebra rows)
    std::vector<pdf::Rect> frames; // section frames, drawn heavier
};

// Page 1 (front) or 2 (back); nullptr for any other number.
const FormPage *formPage(int number);
// Draws the form page's fills and rules.
void drawFormPage(pdf::Canvas &canvas, const FormPage &page);

} // namespace halvo::CallSheetGrid
