#include "CallSheetFixture.h"
#include "PdfTestSupport.h"

#include "documents/CallSheetDocument.h"
#include "documents/CallSheetGrid.h"
#include "documents/CallSheetWriter.h"
#include "documents/PdfCanvas.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <regex>
#include <set>
#include <thread>

using namespace halvo;
using namespace halvo::pdf;

TEST(CallSheetDocument, LargeFixtureRendersForInspection)
{
    const auto f = test::largeFixture();
    for (bool english : {true, false}) {
        const std::string pdf = CallSheetDocument::render(f.project, f.sheet, english);
        test::renderForInspection(pdf, english ? QStringLiteral("large-en") : QStringLiteral("large-zh"));
        EXPECT_GT(pdf.size(), 1000u);
    }
}

namespace {

// A writer drawing onto a recording canvas, with its inputs kept alive.
struct Recorded {
    Project project;
    CallSheet sheet;
    RecordingCanvas canvas{Typesetter::shared()};
    std::unique_ptr<GridCallSheet> writer;

    Recorded(Project p, CallSheet s, bool english)
        : project(std::move(p)), sheet(std::move(s)),
          writer(std::make_unique<GridCallSheet>(project, sheet, english, canvas))
    {
    }
    // Draws the whole document.
    GridCallSheet &draw()
    {
        writer->drawAll();
        canvas.endPage();
        return *writer;
    }
    std::vector<const RecordingCanvas::Op *> texts(int page = 0) const
    {
        std::vector<const RecordingCanvas::Op *> result;
        for (const auto &op : canvas.ops())
            if (op.kind == RecordingCanvas::Kind::text && (page == 0 || op.page == page))
                result.push_back(&op);
        return result;
    }
    std::string allText() const
    {
        std::string text;
        for (int p = 1; p <= int(canvas.pages().size()); ++p)
            text += canvas.pageText(p) + "\n";
        return text;
    }
};

Recorded blankPage(bool english = true)
{
    Recorded r(Project::make("Title"), test::emptySheet(), english);
    r.writer->start(std::nullopt);
    return r;
}

bool hasEntry(const GridCallSheet &writer, const std::string &label, const std::string &text)
{
    for (const auto &[l, t] : writer.overflow())
        if (l == label && t == text)
            return true;
    return false;
}

int entryNumber(const GridCallSheet &writer, const std::string &label)
{
    const auto &list = writer.overflow();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].first == label)
            return int(i + 1);
    return 0;
}

std::string sizeLine(const std::string &info, int page)
{
    const std::regex pattern("Page +" + std::to_string(page) + " size: +([0-9.]+ x [0-9.]+) pts");
    std::smatch match;
    return std::regex_search(info, match, pattern) ? match[1].str() : std::string();
}

} // namespace

TEST(GridCallSheet, TextThatFitsIsDrawnWholeWithoutMarker)
{
    auto r = blankPage();
    r.writer->cell("Short text", 28, 100, 300, 20, 9.04, "regular", "left", "Label", 2);
    ASSERT_EQ(r.texts().size(), 1u);
    EXPECT_EQ(r.texts()[0]->text, "Short text");
    EXPECT_TRUE(r.writer->overflow().empty());
    // An empty text draws and registers nothing.
    r.writer->cell("", 28, 100, 300, 20, 9.04, "regular", "left", "Label", 2);
    EXPECT_EQ(r.texts().size(), 1u);
}

TEST(GridCallSheet, OverflowEndsInNumberedMarkerAndRegistersTheWholeText)
{
    auto r = blankPage();
    const std::string text = "one two three four five six seven eight nine ten eleven twelve thirteen";
    r.writer->cell(text, 28, 100, 80, 2 * 10.848 + 4, 9.04, "regular", "left", "Notes", 2);
    const auto drawn = r.texts();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1]->text.substr(drawn[1]->text.size() - 8), " ... [1]");
    EXPECT_LE(drawn[1]->rect.w, 76.01);
    ASSERT_EQ(r.writer->overflow().size(), 1u);
    EXPECT_EQ(r.writer->overflow()[0], (std::pair<std::string, std::string>("Notes", text)));
    // The same pair keeps its number; the same text under another label gets the next one.
    r.writer->cell(text, 28, 200, 80, 14, 9.04, "regular", "left", "Notes", 2);
    EXPECT_NE(r.texts().back()->text.find(" ... [1]"), std::string::npos);
    r.writer->cell(text, 28, 300, 80, 14, 9.04, "regular", "left", "Other", 2);
    EXPECT_NE(r.texts().back()->text.find(" ... [2]"), std::string::npos);
    EXPECT_EQ(r.writer->overflow().size(), 2u);
    // An empty label registers the default label of the document language.
    r.writer->cell(text, 28, 400, 80, 14, 9.04, "regular", "left", "", 2);
    EXPECT_EQ(r.writer->overflow().back().first, "Additional information");
    auto zh = blankPage(false);
    zh.writer->cell(text, 28, 400, 80, 14, 9.04, "regular", "left", "", 2);
    EXPECT_EQ(zh.writer->overflow().back().first, "补充内容");
}

TEST(GridCallSheet, LineBreaksBlankLinesAndLineHeight)
{
    struct Case {
        const char *text;
        double size;
        double height;
        std::vector<std::string> drawn;
        bool overflows;
    } cases[] = {
        // A trailing line break leaves a blank last line: one line plus the break overflows.
        {"Alpha\n", 9.04, 14, {"Alpha ... [1]"}, true},
        // An empty paragraph takes a line.
        {"A\n\nB", 9.04, 3 * 10.848 + 4, {"A", " ", "B"}, false},
        {"A\n\nB", 9.04, 2 * 10.848 + 4, {"A", "  ... [1]"}, true},
        // At size 6 the line height is 8, not 7.2.
        {"A\nB", 6, 2 * 8 + 4, {"A", "B"}, false},
        {"A\nB", 6, 2 * 7.2 + 4, {"A ... [1]"}, true},
        // A cell lower than one line still draws one line.
        {"Tiny", 9.04, 3, {"Tiny"}, false},
    };
    for (const auto &c : cases) {
        auto r = blankPage();
        r.writer->cell(c.text, 28, 100, 300, c.height, c.size, "regular", "left", "L", 2);
        std::vector<std::string> drawn;
        for (const auto *op : r.texts())
            drawn.push_back(op->text);
        EXPECT_EQ(drawn, c.drawn) << c.text;
        EXPECT_EQ(!r.writer->overflow().empty(), c.overflows) << c.text;
    }
    auto r = blankPage();
    r.writer->cell("A\nB", 28, 100, 300, 40, 6, "regular", "left", "L", 2);
    const auto ops = r.texts();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_NEAR(ops[1]->rect.y - ops[0]->rect.y, 8, 1e-9); // glyph tops 8 apart
    EXPECT_NEAR(ops[0]->rect.y, 102, 1e-9);
    EXPECT_EQ(ops[0]->clip, (Rect{28.4, 100.4, 299.2, 39.2}));
}

TEST(GridCallSheet, TwoDigitNumbersAndAlignment)
{
    auto r = blankPage();
    for (int i = 0; i < 10; ++i)
        r.writer->cell("x\ny", 28, 100, 300, 14, 9.04, "regular", "left", "L" + std::to_string(i), 2);
    EXPECT_EQ(r.texts().back()->text, "x ... [10]");
    auto a = blankPage();
    a.writer->cell("Right", 100, 100, 200, 14, 9.04, "regular", "right", "", 2);
    a.writer->cell("Center", 100, 200, 200, 14, 9.04, "regular", "center", "", 2);
    a.writer->cell("Other", 100, 300, 200, 14, 9.04, "regular", "justified", "", 2);
    const auto ops = a.texts();
    EXPECT_NEAR(ops[0]->rect.right(), 100 + 2 + 196, 1e-6);
    EXPECT_NEAR(ops[1]->rect.x - 102, (196 - ops[1]->rect.w) / 2, 1e-6);
    EXPECT_NEAR(ops[2]->rect.x, 102, 1e-9);
}

TEST(GridCallSheet, CaptionsShrinkToOneLineDownToTheFloor)
{
    auto r = blankPage();
    r.writer->label("短", "Fits", 28, 100, 100, 14, 9.04, "regular", "left");
    EXPECT_DOUBLE_EQ(r.texts().back()->font.size, 9.04);
    const std::string wide = "A caption far too wide for its narrow cell";
    r.writer->label("中", wide, 28, 200, 120, 14, 9.04, "regular", "left");
    const double shrunk = r.texts().back()->font.size;
    EXPECT_LT(shrunk, 9.04);
    EXPECT_LT(Typesetter::shared().measure(wide, {Face::serif, shrunk}).width, 120 - 1.2);
    EXPECT_GE(Typesetter::shared().measure(wide, {Face::serif, shrunk + 0.25}).width, 120 - 1.2 - 1e-9);
    // A caption with a line break always shrinks to the floor: 7.1 → 6.85 → 6.6 → 6.35.
    r.writer->label("中", "A\nB", 28, 300, 120, 30, 7.1, "regular", "left");
    EXPECT_NEAR(r.texts().back()->font.size, 6.35, 1e-9);
    auto zh = blankPage(false);
    zh.writer->label("中文标题", "English", 28, 100, 100, 14, 9.04, "regular", "left");
    EXPECT_EQ(zh.texts().back()->text, "中文标题");
}

TEST(GridCallSheet, PagesWithoutFormAreBlankLetterPages)
{
    Recorded r(Project::make("T"), test::emptySheet(), true);
    r.writer->start(1);
    r.writer->start(3);
    r.writer->start(std::nullopt);
    ASSERT_EQ(r.canvas.pages().size(), 3u);
    EXPECT_EQ(r.canvas.pages()[0].width, 720);
    EXPECT_EQ(r.canvas.pages()[0].height, 931.76);
    EXPECT_EQ(r.canvas.pages()[1].width, 612);
    EXPECT_EQ(r.canvas.pages()[1].height, 792);
    int onBlank = 0;
    for (const auto &op : r.canvas.ops())
        onBlank += op.page == 2 ? 1 : 0;
    EXPECT_EQ(onBlank, 0);
    // The third page is finished with a footer when the next one begins.
    r.writer->start(std::nullopt);
    EXPECT_NE(r.canvas.pageText(3).find("T | 2024-03-05 | Page 3"), std::string::npos);
    EXPECT_EQ(r.canvas.pageText(2), "");
}

TEST(GridCallSheet, HelpersValueJoinAndContact)
{
    CallSheet sheet = test::emptySheet();
    sheet.set("company", "Acme");
    sheet.people.push_back(test::person(true, "Executive Producer", "Cast Person"));
    sheet.people.push_back(test::person(false, "Gaffer", "Gail"));
    sheet.people.push_back(test::person(false, "EXECUTIVE PRODUCER", "Eve"));
    sheet.people.push_back(test::person(false, "执行制片", "Wang"));
    Recorded r(Project::make("T"), sheet, true);
    EXPECT_EQ(r.writer->value("company"), "Acme");
    EXPECT_EQ(r.writer->value("absent"), "");
    EXPECT_EQ(r.writer->shownKeys(), (std::set<std::string>{"absent", "company"}));
    EXPECT_EQ(r.writer->contact({"producer", "制片"}), "Eve");
    EXPECT_EQ(r.writer->contact({"制片"}), "Wang");
    EXPECT_EQ(r.writer->contact({"director"}), "");
    EXPECT_EQ(r.writer->halvo().size(), 3u);
    EXPECT_EQ(GridCallSheet::join({" a ", "", " \n", "b"}, " - "), " a  - b");
    EXPECT_EQ(GridCallSheet::join({"", "\u3000"}, "x"), "");
}

TEST(GridCallSheet, DateAndTimeTextsUseTheSheetZone)
{
    CallSheet sheet = test::emptySheet();
    // 00:30 on 5 March in Shanghai is still 4 March in UTC, the machine's zone here.
    sheet.date = test::at(2024, 3, 5, 0, 30);
    Recorded en(Project::make("T"), sheet, true), zh(Project::make("T"), sheet, false);
    EXPECT_EQ(en.writer->dateText(true), "Tuesday, March 5, 2024");
    EXPECT_EQ(en.writer->dateText(false), "Tuesday, Mar 5, 2024");
    EXPECT_EQ(zh.writer->dateText(true), "2024年3月5日 星期二");
    EXPECT_EQ(zh.writer->dateText(false), "2024年3月5日 星期二");
    EXPECT_EQ(en.writer->time(test::at(2024, 3, 5, 7, 0), false), "07:00");
    EXPECT_EQ(zh.writer->time(test::at(2024, 3, 5, 7, 0), true), "03-05 07:00");
    sheet.timeZoneID = "Not/AZone";
    Recorded fallback(Project::make("T"), sheet, true);
    EXPECT_EQ(fallback.writer->dateText(true), "Monday, March 4, 2024");
    EXPECT_EQ(fallback.writer->time(test::at(2024, 3, 5, 7, 0), false), "23:00");
}

TEST(GridCallSheet, DepartmentOfAStaffRow)
{
    CallSheet sheet = test::emptySheet();
    Recorded r(Project::make("T"), sheet, true);
    const std::pair<const char *, const char *> roles[] = {
        {"SFX Makeup", "sfx"},
        {"DP", "camera"},
        {" dop\n", "camera"},
        {"1st AC", "production"},
        {"Director of Photography", "camera"},
        {"Art Director", "art"},
        {"Art", "production"},
        {"Production Designer", "art"},
        {"Makeup Artist", "makeup"},
        {"Transport Captain", "locations"},
        {"Line Producer", "office"},
        {"Production Accountant", "accounting"},
        {"Caterer", "production"},
        {"摄影指导", "camera"},
        {"执行制片", "office"},
        {"导演", "production"},
        {"Boom Operator", "sound"},
        {"Casting Director", "casting"},
    };
    for (const auto &[role, expected] : roles)
        EXPECT_EQ(r.writer->department(test::person(false, role, "N")), expected) << role;
    CallSheetPerson stored = test::person(false, "Gaffer", "N");
    r.sheet.set(CallSheet::personKey(stored.id, "department"), "sound");
    EXPECT_EQ(r.writer->department(stored), "sound");
    r.sheet.set(CallSheet::personKey(stored.id, "department"), "Sound");
    EXPECT_EQ(r.writer->department(stored), "ge");
}

TEST(CallSheetDocument, EmptySheetHasExactlyTheTwoFormPages)
{
    const std::string pdf = CallSheetDocument::render(Project::make("Empty"), test::emptySheet(), true);
    test::renderForInspection(pdf, QStringLiteral("blank-form"));
    const std::string info = test::pdfInfo(pdf);
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_EQ(sizeLine(info, 1), "720 x 931.76");
    EXPECT_EQ(sizeLine(info, 2), "612 x 792");
    for (const char *field : {"Title:", "Author:", "Creator:"})
        EXPECT_EQ(info.find(field), std::string::npos) << field;
    const std::string text = test::pdfRawText(pdf);
    EXPECT_EQ(text.find("Page "), std::string::npos);
    EXPECT_NE(text.find("Production Office"), std::string::npos);
    EXPECT_NE(text.find("Halvo Call"), std::string::npos);
    EXPECT_NE(text.find("COMPANY MOVE"), std::string::npos);
}

TEST(CallSheetDocument, OneUnshownFieldMakesOneSupplementPageWithFooter)
{
    for (bool english : {true, false}) {
        CallSheet sheet = test::emptySheet();
        sheet.set("map", "https://maps.example/gate-4");
        const std::string pdf = CallSheetDocument::render(Project::make("Harbour"), sheet, english);
        const std::string info = test::pdfInfo(pdf);
        EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
        EXPECT_EQ(sizeLine(info, 3), "612 x 792");
        const std::string text = test::pdfRawText(pdf);
        EXPECT_NE(text.find(english ? "CALL SHEET · SUPPLEMENT" : "拍摄通告 · 补充资料"), std::string::npos) << text;
        EXPECT_NE(text.find(english ? "[1] Map link / directions" : "[1] 地图链接／定位说明"), std::string::npos) << text;
        EXPECT_NE(text.find("https://maps.example/gate-4"), std::string::npos);
        EXPECT_NE(text.find(english ? "Harbour | 2024-03-05 | Page 3" : "Harbour | 2024-03-05 | 第 3 页"),
                  std::string::npos)
            << text;
    }
}

TEST(CallSheetDocument, EveryEnteredTextIsExtractableInBothLanguages)
{
    const auto f = test::largeFixture();
    for (bool english : {true, false}) {
        const std::string pdf = CallSheetDocument::render(f.project, f.sheet, english);
        const std::string info = test::pdfInfo(pdf);
        EXPECT_EQ(sizeLine(info, 1), "720 x 931.76");
        EXPECT_EQ(sizeLine(info, 2), "612 x 792");
        EXPECT_EQ(sizeLine(info, 3), "612 x 792");
        std::string text = test::pdfRawText(pdf);
        // Line ends inside cells are not part of what is checked.
        std::string flat;
        for (char c : text)
            flat += c == '\n' ? ' ' : c;
        auto expectText = [&](const std::string &needle) {
            EXPECT_NE(flat.find(needle), std::string::npos) << (english ? "en: " : "zh: ") << needle;
        };
        for (const auto &person : f.sheet.people) {
            expectText(person.name);
            expectText(person.phone);
            if (!person.email().empty())
                expectText(person.email());
            if (!person.notes.empty())
                expectText(person.notes);
            if (!person.isCast)
                expectText(person.callTime);
        }
        for (const char *needle :
             {"06:30", "88 Caoxi North Road, Shanghai", "No. 2 Gangcheng Road, Pudong", "+86 21 5555 0999",
              "港城路 18 号 18 Gangcheng Road", "09:17", "First memo: the ferry schedule changes on Friday",
              "Third memo 第三条备注", "LAST WORDS 结束语", "Rain is just light that fell.", "码头追逐 Dock chase 3",
              "Dock workers in rain gear with hooks and ropes", "Bring your own umbrellas 自带雨伞",
              "https://maps.example/waigaoqiao-gate-4", "Crew parking at lot C only", "长夜将尽 The Long Night"})
            expectText(needle);
        for (const char *needle : english ? std::vector<const char *>{"Halvo Call", "CALL SHEET", "SPECIAL INSTRUCTIONS",
                                                                       "HALVO CALLS", "CAST CALLS 11",
                                                                       "Additional notes 1", "Additional notes 3",
                                                                       "(CONTINUED)", "Schedule 6", "Additional location"}
                                          : std::vector<const char *>{"剧组集合", "拍摄通告单", "特别指示", "剧组到场安排",
                                                                       "演员到场安排 11", "备注 1", "备注 3", "（续）",
                                                                       "当日安排 6", "附加场地"})
            expectText(needle);
        EXPECT_EQ(flat.find(english ? "Additional notes 2" : "备注 2"), std::string::npos);
    }
}

TEST(CallSheetDocument, FormTextsStayInsideOneCellOfTheForm)
{
    const auto f = test::largeFixture();
    for (bool english : {true, false}) {
        Recorded r(f.project, f.sheet, english);
        r.draw();
        int checked = 0;
        for (int page : {1, 2}) {
            const auto &form = *CallSheetGrid::formPage(page);
            for (const auto *op : r.texts(page)) {
                if (op->transformed)
                    continue; // the upright weather caption, checked below
                ASSERT_TRUE(op->clipped) << op->text;
                const Rect box = op->rect.intersected(op->clip);
                if (box.isEmpty())
                    continue;
                ++checked;
                bool inside = false;
                for (const auto &cell : form.cells)
                    inside = inside || cell.rect.contains(box, 0.5);
                EXPECT_TRUE(inside) << "page " << page << ": \"" << op->text << "\" at " << box.x << ", " << box.y
                                    << ", " << box.w << " × " << box.h;
            }
        }
        EXPECT_GT(checked, 300);
    }
    // The upright caption fits in its grey cell beside the weather rows.
    const pdf::TextLine caption = Typesetter::shared().measure("Weather", {Face::serif, 12});
    EXPECT_LE(caption.width, 169 - 124.5);
    EXPECT_LE(caption.inkTop, 473 - 459);
}

// A cell's clip keeps text off the form's rules but never shaves a glyph: the tops of the tallest
// glyphs (brackets, capitals, Chinese) and the start of a line stay inside it, also in the cells
// without padding (staff rows, meal rows, supplement headings and footers).
TEST(CallSheetDocument, NoLineIsCutAtTheTopOrTheStartOfItsCell)
{
    const auto f = test::largeFixture();
    for (bool english : {true, false}) {
        Recorded r(f.project, f.sheet, english);
        r.draw();
        int unpadded = 0;
        for (const auto *op : r.texts()) {
            if (!op->clipped || op->transformed)
                continue;
            unpadded += op->rect.y - op->clip.y < 0.3 ? 1 : 0;
            EXPECT_LE(op->clip.y, op->rect.y + 1e-9) << "page " << op->page << ": " << op->text;
            EXPECT_LE(op->clip.x, op->rect.x + 1e-9) << "page " << op->page << ": " << op->text;
        }
        EXPECT_GT(unpadded, 50);

        // With the whole glyph shown, no rule of the form runs through the tops of a line.
        for (int page : {1, 2}) {
            const auto &form = *CallSheetGrid::formPage(page);
            for (const auto *op : r.texts(page)) {
                if (!op->clipped || op->transformed)
                    continue;
                for (const auto &cell : form.cells) {
                    if (cell.rect.right() <= op->rect.x || cell.rect.x >= op->rect.right())
                        continue;
                    for (double edge : {cell.rect.y, cell.rect.bottom()})
                        EXPECT_FALSE(edge > op->rect.y - 0.15 && edge < op->rect.y + 0.15)
                            << "page " << page << ": rule at " << edge << " through \"" << op->text << "\" at " << op->rect.y;
                }
            }
        }
    }
}

TEST(CallSheetDocument, EveryMarkerHasItsSupplementEntryInOrder)
{
    const auto f = test::largeFixture();
    Recorded r(f.project, f.sheet, true);
    const GridCallSheet &writer = r.draw();
    const auto &entries = writer.overflow();
    ASSERT_GT(entries.size(), 20u);
    const std::regex marker(R"( \.\.\. \[([0-9]+)\]$)");
    std::set<int> marked;
    for (const auto *op : r.texts()) {
        std::smatch match;
        if (std::regex_search(op->text, match, marker)) {
            const int n = std::stoi(match[1].str());
            EXPECT_GE(n, 1);
            EXPECT_LE(n, int(entries.size())) << op->text;
            marked.insert(n);
        }
    }
    EXPECT_GT(marked.size(), 10u);
    // Supplement headings: "[n] label" for every entry, in order, continued where an entry breaks.
    std::vector<int> headings;
    const std::regex heading(R"(^\[([0-9]+)\] (.*)$)");
    int continued = 0;
    for (int page = 3; page <= int(r.canvas.pages().size()); ++page) {
        EXPECT_EQ(r.canvas.pages()[page - 1].width, 612);
        EXPECT_EQ(r.canvas.pages()[page - 1].height, 792);
        for (const auto *op : r.texts(page)) {
            std::smatch match;
            if (!std::regex_match(op->text, match, heading))
                continue;
            const int n = std::stoi(match[1].str());
            const std::string label = match[2].str();
            if (label.size() > 12 && label.ends_with(" (CONTINUED)")) {
                ++continued;
                EXPECT_EQ(n, headings.back());
                continue;
            }
            EXPECT_EQ(label, entries[n - 1].first);
            EXPECT_LE(op->rect.y, 712 + 16);
            headings.push_back(n);
        }
        for (const auto *op : r.texts(page))
            EXPECT_LE(op->rect.y, 751 + 17) << op->text;
    }
    std::vector<int> expected(entries.size());
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(headings, expected);
    EXPECT_GE(continued, 1);
    // Numbers follow drawing order: the front page's first overflows come first.
    EXPECT_EQ(entries[0].first, "Office address");
    EXPECT_EQ(entries[1].first, "Production title");
    EXPECT_EQ(entryNumber(writer, "Schedule 6"), 10);
    // A second rendering numbers identically.
    Recorded again(f.project, f.sheet, true);
    EXPECT_EQ(again.draw().overflow(), entries);
}

TEST(CallSheetBackPage, CastingHasThreeRowsAndAFourthMemberGoesToTheSupplements)
{
    CallSheet sheet = test::emptySheet();
    for (const char *name : {"Mia", "Noah", "Ivy", "Omar"})
        sheet.people.push_back(test::person(false, "Casting", name, "08:00"));
    sheet.people.push_back(test::person(false, "Caterer", "Liu", "04:30"));
    sheet.set(CallSheet::personKey(sheet.people.back().id, "department"), "catering");
    Recorded r(Project::make("T"), sheet, true);
    const GridCallSheet &writer = r.draw();
    EXPECT_TRUE(hasEntry(writer, "HALVO CALLS", "Casting\nOmar\n08:00"));
    const auto &casting = CallSheetGrid::blocks[12];
    ASSERT_EQ(casting.key, "casting");
    EXPECT_EQ(casting.rows, 3);
    for (const auto *op : r.texts(2)) {
        if (op->text == "Omar")
            ADD_FAILURE() << "fourth casting member drawn";
        // Nothing of the casting block reaches into the catering header.
        if (op->text == "Ivy") {
            EXPECT_LE(op->rect.intersected(op->clip).bottom(), 413.5 + 0.5);
        }
    }
    EXPECT_NE(r.canvas.pageText(2).find("Liu"), std::string::npos);
}

TEST(CallSheetBackPage, StaffTagsMealsEmergencyNumbersAndMemos)
{
    CallSheet sheet = test::emptySheet();
    sheet.people.push_back(test::person(true, "Lead", "Actor"));
    for (int i = 0; i < 12; ++i) {
        CallSheetPerson p = test::person(false, "Production Accountant", "Acc " + std::to_string(i), "09:00");
        if (i == 2)
            p.phone = "555-0102";
        sheet.people.push_back(p);
    }
    sheet.set("policePhone", "");
    sheet.set("emergency", "112");
    sheet.set("firePhone", "119");
    sheet.set("breakfastHalvoCount", "10");
    sheet.set("breakfastBGCount", "5");
    for (const char *text : {"Memo one", "", "Memo three"}) {
        const Uuid memo = addMemo(sheet);
        sheet.set(memoTextKey(memo), text);
    }
    Recorded r(Project::make("T"), sheet, true);
    const GridCallSheet &writer = r.draw();
    // Two accountants drawn, ten registered; the tag counts all staff rows of the sheet.
    EXPECT_TRUE(hasEntry(writer, "HALVO CALLS", "Production Accountant\nAcc 2\n09:00"));
    EXPECT_TRUE(hasEntry(writer, "HALVO CALLS", "Production Accountant\nAcc 11\n09:00"));
    EXPECT_FALSE(hasEntry(writer, "HALVO CALLS", "Production Accountant\nAcc 1\n09:00"));
    EXPECT_TRUE(hasEntry(writer, "Halvo #3 · Contact / remarks", "555-0102"));
    const std::string back = r.canvas.pageText(2);
    EXPECT_EQ(back.find("555-0102"), std::string::npos);
    EXPECT_NE(back.find("TOTAL BREAKFASTS SERVED ON-SET"), std::string::npos);
    EXPECT_NE(back.find("15"), std::string::npos);
    // Police empty: the general number stands in; fire given and different: not registered twice.
    EXPECT_NE(back.find("112"), std::string::npos);
    EXPECT_EQ(entryNumber(writer, "General emergency number"), 0);
    EXPECT_TRUE(hasEntry(writer, "Additional notes 1", "Memo one"));
    EXPECT_TRUE(hasEntry(writer, "Additional notes 3", "Memo three"));
    EXPECT_EQ(entryNumber(writer, "Additional notes 2"), 0);

    CallSheet both = test::emptySheet();
    both.set("emergency", "112");
    both.set("policePhone", "110");
    both.set("firePhone", "119");
    Recorded general(Project::make("T"), both, false);
    EXPECT_TRUE(hasEntry(general.draw(), "统一紧急电话", "112"));
    both.set("policePhone", "112");
    Recorded same(Project::make("T"), both, false);
    EXPECT_EQ(entryNumber(same.draw(), "统一紧急电话"), 0);
}

TEST(CallSheetFrontPage, ShotsOfTheDayAndRunningOrderRows)
{
    Project project = Project::make("T");
    Act act = Act::make("Act A");
    auto shot = [&](const char *code, std::optional<Date> when, std::int64_t minutes, bool cancelled = false) {
        Shot s = Shot::make(code, std::string("Title ") + code, {});
        s.scheduledAt = when;
        s.durationMinutes = minutes;
        s.cancelled = cancelled;
        return s;
    };
    act.shots.push_back(shot("S2", test::at(2024, 3, 5, 9, 0), 17));
    act.shots.push_back(shot("S1", test::at(2024, 3, 4, 23, 30), 60));
    act.shots.push_back(shot("SX", test::at(2024, 3, 5, 10, 0), 30, true));
    act.shots.push_back(shot("SU", std::nullopt, 30));
    act.shots.push_back(shot("SO", test::at(2024, 3, 6, 9, 0), 30));
    act.shots.push_back(shot("S3", test::at(2024, 3, 5, 9, 0), 10));
    project.acts.push_back(act);
    CallSheet sheet = test::emptySheet();
    sheet.set("location", "Pier");
    sheet.set("address", "2 Road");
    sheet.set(CallSheet::shotKey(act.shots[5].id, "scene"), "Own scene");
    sheet.set(CallSheet::shotKey(act.shots[5].id, "locationNotes"), "Roof");
    const Uuid plan = addPlan(sheet);
    sheet.set(planKey(plan, "start"), "09:00");
    sheet.set(planKey(plan, "duration"), "90");
    sheet.set(planKey(plan, "event"), "Rehearsal");
    for (int i = 0; i < 3; ++i) {
        const Uuid more = addPlan(sheet);
        sheet.set(planKey(more, "event"), "Extra " + std::to_string(i));
    }
    Recorded r(project, sheet, false);
    const GridCallSheet &writer = r.draw();
    const std::string front = r.canvas.pageText(1);
    // Previous evening's shot first, carrying its date; then the two 09:00 shots in story order.
    // The descriptions need three lines in two-line cells, so their whole texts are registered.
    EXPECT_TRUE(hasEntry(writer, "当日安排 1", "Act A\nTitle S1\n03-04 23:30 - 00:30"));
    EXPECT_TRUE(hasEntry(writer, "当日安排 2", "Act A\nTitle S2\n09:00 - 09:17"));
    EXPECT_TRUE(hasEntry(writer, "当日安排 3", "Act A\nTitle S3\n09:00 - 09:10"));
    EXPECT_NE(front.find("Own scene"), std::string::npos);
    EXPECT_NE(front.find("Title S1 ... [1]"), std::string::npos) << front;
    for (const char *left : {"SX", "SU", "SO"})
        EXPECT_EQ(front.find(left), std::string::npos) << left;
    EXPECT_TRUE(hasEntry(writer, "当日安排地点 3", "Roof"));
    // The running-order entry is row 4: range and length on their own lines.
    EXPECT_TRUE(hasEntry(writer, "当日安排 4", "Rehearsal\n09:00 - 10:30\n90 分钟"));
    // Rows beyond the fifth are printed whole on the supplements only.
    EXPECT_TRUE(hasEntry(writer, "当日安排 6", "Extra 1"));
    EXPECT_TRUE(hasEntry(writer, "当日安排 7", "Extra 2"));
    EXPECT_EQ(front.find("Extra 1"), std::string::npos);
}

TEST(CallSheetFrontPage, HeaderFallbacksCastTableAndLowerFront)
{
    Project project = Project::make("T");
    project.director = "Project Director";
    CallSheet sheet = test::emptySheet();
    sheet.people.push_back(test::person(false, "Co-Producer", "Pat"));
    for (int i = 0; i < 11; ++i) {
        CallSheetPerson p = test::person(true, "Role " + std::to_string(i), "Actor " + std::to_string(i), "07:00");
        if (i == 0) {
            p.phone = "555-0100";
            p.setEmail("a0@example.org");
            p.notes = "Needs a driver";
            p.makeup = "07:30";
            p.wardrobe = "08:00";
        }
        if (i == 1)
            p.wardrobe = "08:15";
        sheet.people.push_back(p);
    }
    sheet.set(CallSheet::personKey(sheet.people[2].id, "castID"), "B2");
    sheet.set("background", "Umbrellas");
    sheet.set("advanceSchedule", "Tomorrow: warehouse");
    for (int i = 0; i < 11; ++i) {
        const auto row = *addTableRow(sheet, backgroundTable);
        if (i < 10)
            sheet.set(tableKey(backgroundTable, row, "count"), "1");
    }
    Recorded r(project, sheet, true);
    const GridCallSheet &writer = r.draw();
    const std::string front = r.canvas.pageText(1);
    EXPECT_NE(front.find("Production Office"), std::string::npos);
    EXPECT_NE(front.find("Pat"), std::string::npos);              // producer from the staff role
    EXPECT_NE(front.find("Project Director"), std::string::npos); // director from the project
    EXPECT_NE(front.find("\n1\nActor 0"), std::string::npos) << front;
    EXPECT_NE(front.find("\nB2\nActor 1"), std::string::npos);
    EXPECT_TRUE(hasEntry(writer, "Cast 1 · MU/Ward", "M 07:30 / W 08:00"));
    EXPECT_NE(front.find("\nW 08:15"), std::string::npos);
    EXPECT_TRUE(hasEntry(writer, "Cast 1 · Remarks", "555-0100\na0@example.org\nNeeds a driver"));
    EXPECT_TRUE(hasEntry(writer, "CAST CALLS 11", "11\nActor 10\nRole 10\n07:00"));
    EXPECT_EQ(front.find("Actor 10"), std::string::npos);
    // Background notes go to the supplements when the table has rows; a blank eleventh row is
    // not registered; with no advance rows the advance notes fill the table body.
    EXPECT_TRUE(hasEntry(writer, "Background notes", "Umbrellas"));
    EXPECT_EQ(entryNumber(writer, "Background 11"), 0);
    EXPECT_NE(front.find("Tomorrow: warehouse"), std::string::npos);
    EXPECT_NE(front.find("10"), std::string::npos); // the total of ten counts of 1 … or nothing
    for (const auto &[label, text] : writer.overflow())
        EXPECT_FALSE(text.empty()) << label;
}

TEST(CallSheetDocument, CellsOverflowingAfterTheSupplementsBeginAreCutWithoutMarker)
{
    // A very long title overflows every footer; the footers come after the register is printed.
    Project project = Project::make(std::string(130, 'T') + " end");
    CallSheet sheet = test::emptySheet();
    std::string memo;
    for (int i = 0; i < 120; ++i)
        memo += "Line " + std::to_string(i) + "\n";
    const Uuid id = addMemo(sheet);
    sheet.set(memoTextKey(id), memo);
    Recorded r(project, sheet, true);
    const GridCallSheet &writer = r.draw();
    ASSERT_GT(r.canvas.pages().size(), 3u);
    const int entries = int(writer.overflow().size());
    const std::regex marker(R"(\[([0-9]+)\]$)");
    for (const auto *op : r.texts()) {
        std::smatch match;
        if (std::regex_search(op->text, match, marker) && op->page >= 3 && op->rect.y > 760)
            ADD_FAILURE() << "footer marker: " << op->text;
        if (std::regex_search(op->text, match, marker)) {
            EXPECT_LE(std::stoi(match[1].str()), entries) << op->text;
        }
    }
    // The front and back title cells overflow before the register closes and do have an entry.
    EXPECT_EQ(writer.overflow().front().first, "Production title");
}

TEST(CallSheetDocument, RendersRunSideBySideOnSeveralThreads)
{
    const auto f = test::largeFixture();
    const std::string expected = test::pdfRawText(CallSheetDocument::render(f.project, f.sheet, true));
    std::vector<std::string> results(3);
    std::vector<std::thread> threads;
    for (auto &result : results)
        threads.emplace_back([&f, &result] { result = CallSheetDocument::render(f.project, f.sheet, true); });
    for (auto &thread : threads)
        thread.join();
    for (const auto &pdf : results)
        EXPECT_EQ(test::pdfRawText(pdf), expected);
}

TEST(CallSheetDocument, ExtremeValuesStillRender)
{
    Project project = Project::make("");
    Act act = Act::make("A");
    Shot huge = Shot::make("H", "Huge", {});
    huge.scheduledAt = test::at(2024, 3, 5, 9, 0);
    huge.durationMinutes = std::numeric_limits<std::int64_t>::max();
    Shot negative = Shot::make("N", "Negative", {});
    negative.scheduledAt = test::at(2024, 3, 5, 9, 0);
    negative.durationMinutes = std::numeric_limits<std::int64_t>::min();
    act.shots = {huge, negative};
    project.acts.push_back(act);
    for (double date : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300}) {
        CallSheet sheet = test::emptySheet();
        sheet.date = Date{date};
        sheet.timeZoneID = "";
        const Uuid plan = addPlan(sheet);
        sheet.set(planKey(plan, "start"), "25:99");
        sheet.set(planKey(plan, "duration"), "99999999999999999999");
        sheet.set("generalCall", std::string(5000, 'x'));
        const std::string pdf = CallSheetDocument::render(project, sheet, false);
        EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u) << date;
        EXPECT_NE(test::pdfInfo(pdf).find("Pages:"), std::string::npos);
    }
}
