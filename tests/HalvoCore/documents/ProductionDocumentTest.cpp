#include "PdfTestSupport.h"
#include "ProductionFixture.h"

#include "documents/DocumentImage.h"
#include "documents/PdfCanvas.h"
#include "documents/ProductionDocument.h"
#include "documents/ProductionPages.h"
#include "documents/ScriptImport.h"
#include "model/HalvoError.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <set>

using namespace halvo;
using namespace halvo::pdf;
using Kind = RecordingCanvas::Kind;
using Role = ProductionDocument::Role;

namespace {

struct Pages {
    RecordingCanvas canvas{Typesetter::shared()};
    ProductionPages pages{canvas, "项目 Project", "Storyboard plan · DP"};

    std::vector<const RecordingCanvas::Op *> ops(Kind kind, int page = 0) const
    {
        std::vector<const RecordingCanvas::Op *> result;
        for (const auto &op : canvas.ops())
            if (op.kind == kind && (page == 0 || op.page == page))
                result.push_back(&op);
        return result;
    }
    const RecordingCanvas::Op *textOp(const std::string &text) const
    {
        for (const auto *op : ops(Kind::text))
            if (op->text == text)
                return op;
        return nullptr;
    }
};

std::string allText(const RecordingCanvas &canvas)
{
    std::string text;
    for (int p = 1; p <= int(canvas.pages().size()); ++p)
        text += canvas.pageText(p) + "\n";
    return text;
}

std::size_t count(const std::string &haystack, const std::string &needle)
{
    std::size_t n = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

int pageCount(const std::string &info)
{
    std::smatch match;
    return std::regex_search(info, match, std::regex("Pages: +([0-9]+)")) ? std::stoi(match[1]) : -1;
}

// Every page of pdfinfo's listing is exactly A4.
bool allPagesA4(const std::string &info)
{
    const int pages = pageCount(info);
    return pages > 0 && count(info, " size:  595.28 x 841.89 pts (A4)") == std::size_t(pages)
           && count(info, " rot: ") == std::size_t(pages);
}

// The top of a text line: its baseline less the ascent of a line of both scripts (or its own, when taller).
double topOf(const RecordingCanvas::Op &op)
{
    auto &ts = Typesetter::shared();
    return op.baseline - std::max(ts.measure("Hg汉字", op.font).ascent, ts.measure(op.text, op.font).ascent);
}

} // namespace

TEST(ProductionPages, OneShortTextIsOnePageWithFooterAndNoHeader)
{
    Pages p;
    p.pages.text("Hello 你好", 10);
    p.pages.finish();
    ASSERT_EQ(p.canvas.pages().size(), 1u);
    EXPECT_DOUBLE_EQ(p.canvas.pages()[0].width, 595.28);
    EXPECT_DOUBLE_EQ(p.canvas.pages()[0].height, 841.89);
    const auto *line = p.textOp("Hello 你好");
    ASSERT_TRUE(line);
    EXPECT_NEAR(topOf(*line), 36, 1e-9);
    EXPECT_DOUBLE_EQ(line->rect.x, 42);
    EXPECT_NEAR(p.pages.y, 36 + 10 * 1.48 + 5, 1e-9);
    const auto *footer = p.textOp("Tesmo  /  1");
    ASSERT_TRUE(footer);
    EXPECT_NEAR(topOf(*footer), 841.89 - 28, 1e-9);
    EXPECT_EQ(p.canvas.pageText(1), "Hello 你好\nTesmo  /  1");
}

TEST(ProductionPages, TextFlowsLineByLineWithRunningHeaderAndContext)
{
    Pages p;
    std::string text;
    for (int i = 1; i <= 80; ++i)
        text += "Line " + std::to_string(i) + "\n";
    text += "last";
    p.pages.text(text, 10);
    // Every line ends above the bottom limit.
    for (const auto *op : p.ops(Kind::text)) {
        if (op->text.rfind("Line", 0) == 0) {
            EXPECT_LE(topOf(*op) + 14.8, 795.89 + 1e-9) << op->text;
        }
    }
    ASSERT_GE(p.canvas.pages().size(), 2u);
    EXPECT_EQ(p.canvas.pageText(2).substr(0, std::string("STORYBOARD PLAN · DP\n项目 Project\nLine").size()),
              "STORYBOARD PLAN · DP\n项目 Project\nLine");
    const auto page2 = p.ops(Kind::text, 2);
    EXPECT_NEAR(topOf(*page2[2]), 74, 1e-9);
    // The rule under the header.
    const auto rules = p.ops(Kind::line, 2);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_DOUBLE_EQ(rules[0]->rect.y, 61);
    EXPECT_NE(p.canvas.pageText(1).find("Tesmo  /  1"), std::string::npos);

    // A context of more than three lines shows its first three, with the marker in bold.
    p.pages.context = std::string(300, 'x') + " " + std::string(300, 'y');
    p.pages.newPage();
    const int page = p.pages.page();
    const auto header = p.ops(Kind::text, page);
    ASSERT_EQ(header.size(), 5u);
    EXPECT_EQ(header[2]->font.face, Face::sansBold);
    EXPECT_NEAR(p.pages.y, 74 + 3 * 13, 1e-9);
    p.pages.context = "Take 3 / S1 · Act / Title";
    p.pages.newPage();
    EXPECT_NE(p.canvas.pageText(p.pages.page()).find("Take 3 / S1 · Act / Title · continued / 续"), std::string::npos);
    EXPECT_NEAR(p.pages.y, 74 + 13, 1e-9);
}

TEST(ProductionPages, EmptyTextAndLineBreaks)
{
    Pages p;
    p.pages.text("", 10);
    EXPECT_DOUBLE_EQ(p.pages.y, 36);
    p.pages.text("\n", 10);
    EXPECT_NEAR(p.pages.y, 36 + 2 * 14.8 + 5, 1e-9);
}

TEST(ProductionPages, FieldsPairRowsDropBlanksAndWidenLongRows)
{
    {
        Pages p;
        p.pages.fields({{"A", "1"}, {"B", "  \n"}, {"C", "3"}, {"D", " 4 "}, {"E", "5"}, {"F", "6"}});
        // Five kept rows: two pairs and a last row alone on the left.
        const auto texts = p.ops(Kind::text);
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[0]->text, "A: 1");
        EXPECT_DOUBLE_EQ(texts[1]->rect.x, 307.64);
        EXPECT_EQ(texts[1]->text, "C: 3");
        EXPECT_EQ(texts[2]->text, "D:  4 "); // values print untrimmed
        EXPECT_EQ(texts[4]->text, "F: 6");
        EXPECT_DOUBLE_EQ(texts[4]->rect.x, 42);
        EXPECT_NEAR(p.pages.y, 36 + 3 * 21, 1e-9);
    }
    {
        Pages p;
        p.pages.fields({{"One", "1"}, {"Three", "a\nb\nc"}});
        EXPECT_NEAR(p.pages.y, 36 + 49, 1e-9);
    }
    {
        Pages p;
        const std::string longValue(400, 'w');
        p.pages.fields({{"Short", "s"}, {"Long", longValue}, {"After", "a"}});
        // The long row and the one before it go across the full width, the last row alone.
        const auto texts = p.ops(Kind::text);
        EXPECT_EQ(texts[0]->text, "Short: s");
        for (const auto *op : texts)
            EXPECT_DOUBLE_EQ(op->rect.x, 42) << op->text;
        EXPECT_EQ(texts.back()->text, "After: a");
    }
}

TEST(ProductionPages, ArtDrawsFrameImageAndStrokes)
{
    Shot plain = Shot::make("S1", "t", {});
    {
        Pages p;
        EXPECT_FALSE(p.pages.art(plain, std::nullopt, 150, {{"A", "1"}}));
        EXPECT_FALSE(p.pages.art(plain, std::string("not an image"), 150, {{"A", "1"}}));
        EXPECT_TRUE(p.canvas.ops().empty());
        EXPECT_DOUBLE_EQ(p.pages.y, 36);
    }
    for (double h : {150.0, 100.0}) {
        Pages p;
        Shot drawn = plain;
        drawn.strokes = {test::stroke({{0, 0}, {1, 1}}), test::stroke({{0.5, 0.5}}), test::stroke({})};
        EXPECT_TRUE(p.pages.art(drawn, std::nullopt, h, {{"Order", "1"}, {"Empty", ""}}));
        const double fw = h * 16 / 9;
        const auto fills = p.ops(Kind::fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_NEAR(fills[0]->rect.w, h == 150 ? 266.67 : 177.78, 0.005);
        EXPECT_EQ(fills[0]->color, Color::gray(0.97));
        const auto lines = p.ops(Kind::polyline);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(lines[0]->rect.right(), 42 + fw, 1e-6);
        EXPECT_NEAR(lines[0]->rect.bottom(), 36 + h, 1e-6);
        EXPECT_DOUBLE_EQ(lines[0]->lineWidth, 1.3);
        EXPECT_EQ(lines[1]->points, 1u); // a dot 3.2 across
        EXPECT_DOUBLE_EQ(lines[1]->lineWidth, 3.2);
        EXPECT_EQ(lines[1]->color, Color::gray(0.1));
        EXPECT_TRUE(lines[0]->clipped);
        const auto side = p.ops(Kind::text);
        ASSERT_EQ(side.size(), 1u);
        EXPECT_EQ(side[0]->text, "Order: 1");
        EXPECT_NEAR(side[0]->rect.x, 42 + fw + 18, 1e-9);
        EXPECT_NEAR(p.pages.y, 36 + h + 14, 1e-9);
    }
    {
        // A portrait picture is fitted whole, centred between grey bars.
        Pages p;
        const std::string portrait = test::imageBytes(300, 600);
        EXPECT_TRUE(p.pages.art(plain, portrait, 150, {}));
        const auto images = p.ops(Kind::image);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_NEAR(images[0]->rect.h, 150, 1e-9);
        EXPECT_NEAR(images[0]->rect.w, 75, 1e-9);
        EXPECT_NEAR(images[0]->rect.x + 37.5, 42 + 266.666 / 2, 0.01);
    }
    {
        // Side rows taller than 220 points go below the frame as fields.
        Pages p;
        Shot drawn = plain;
        drawn.strokes = {test::stroke({{0.2, 0.2}, {0.4, 0.4}})};
        std::vector<ProductionPages::Row> rows;
        for (int i = 0; i < 20; ++i)
            rows.emplace_back("Row " + std::to_string(i), "value");
        p.pages.art(drawn, std::nullopt, 100, rows);
        const auto texts = p.ops(Kind::text);
        ASSERT_FALSE(texts.empty());
        EXPECT_GE(topOf(*texts[0]), 36 + 114 - 1e-9);
    }
}

TEST(ProductionPages, ParameterGroupsKeepTogetherAndRepeatTheirContext)
{
    Pages p;
    EXPECT_NEAR(p.pages.parameterHeight({{"ISO", "800"}}), 9.5 * 1.48 + 18.32 + 5, 1e-9);
    EXPECT_NEAR(p.pages.parameterHeight({{"ISO", "800"}}), 37.38, 1e-9);
    // A short group that does not fit moves whole to the next page.
    p.pages.y = 780;
    p.pages.context = "S1 · Act / T";
    p.pages.parameterGroup("Lens", {{"Focal length", "35mm"}, {"Aperture", "T2"}});
    EXPECT_EQ(p.pages.page(), 2);
    EXPECT_EQ(p.pages.context, "S1 · Act / T");
    EXPECT_NE(p.canvas.pageText(2).find("Lens\nFocal length: 35mm    ·    Aperture: T2"), std::string::npos)
        << p.canvas.pageText(2);
    // A long group starts where the page stands and its continuation names the group.
    std::vector<ProductionPages::Row> rows;
    for (int i = 0; i < 200; ++i)
        rows.emplace_back("key" + std::to_string(i), "value " + std::to_string(i));
    ASSERT_GE(p.pages.parameterHeight(rows), 250);
    p.pages.y = 700;
    p.pages.parameterGroup("Other parameters", rows);
    EXPECT_NE(p.canvas.pageText(2).find("Other parameters"), std::string::npos);
    EXPECT_NE(p.canvas.pageText(3).find("S1 · Act / T / Other parameters · continued / 续"), std::string::npos);

    // A take heading: rule at y, text 10 lower, never below the limit.
    Pages q;
    q.pages.takeHeading("Take 2", "Good · 4/5");
    ASSERT_EQ(q.ops(Kind::line).size(), 1u);
    EXPECT_DOUBLE_EQ(q.ops(Kind::line)[0]->rect.y, 36);
    const auto *heading = q.textOp("Take 2     Good · 4/5");
    ASSERT_TRUE(heading);
    EXPECT_NEAR(topOf(*heading), 46, 1e-9);
    EXPECT_EQ(heading->font, (Font{Face::sansBold, 12.5}));
}

// ---- documents ----

namespace {

std::string recorded(const Project &project, Role role, PDFLanguage language, const MediaFunction &media = {},
                     int *pages = nullptr)
{
    RecordingCanvas canvas(Typesetter::shared());
    ProductionDocument::draw(canvas, project, role, language, media);
    if (pages)
        *pages = int(canvas.pages().size());
    return allText(canvas);
}

} // namespace

TEST(ProductionDocument, BothLanguagesRenderTheirFixedTextsIntoExtractablePdf)
{
    test::MediaStore media;
    const Project project = test::productionProject(4, &media);
    struct Case {
        Role role;
        PDFLanguage language;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {Role::dp, PDFLanguage::chinese, {"分镜计划 · 给 DP", "厂商: ARRI 阿莱 Alexa Mini", "摄影指导: 王摄 Wang", "演员表", "项目说明", "画面与动作", "连续 Actions · 同一镜", "录制与监视"}},
        {Role::dp, PDFLanguage::english, {"STORYBOARD PLAN · DP", "Manufacturer: ARRI 阿莱 Alexa Mini", "Director of photography: 王摄 Wang", "Cast", "Production notes", "Image & action", "Continuous actions · one shot", "Recording & monitoring"}},
        {Role::director, PDFLanguage::chinese, {"拍摄报告 · 给导演", "现场笔记", "焦点略软 Focus slightly soft", "相机素材名", "Mixer 素材名", "镜头计划技术参数", "Take 1"}},
        {Role::director, PDFLanguage::english, {"SHOOT REPORT · DIRECTOR", "On-set notes", "Camera media: A001C00", "Mixer media: T", "Planned shot parameters", "Take 1 Good · 4/5"}},
    };
    for (const Case &c : cases) {
        const std::string pdf = ProductionDocument::render(project, c.role, c.language, media.function());
        test::renderForInspection(pdf, QStringLiteral("production-%1-%2").arg(int(c.role)).arg(QString::fromStdString(c.language.rawValue())));
        const std::string text = test::pdfRawText(pdf);
        for (const auto &expected : c.expected)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text.substr(0, 3000);
        const std::string info = test::pdfInfo(pdf);
        EXPECT_NE(info.find("Page    1 size:  595.28 x 841.89 pts (A4)"), std::string::npos) << info;
        EXPECT_TRUE(allPagesA4(info)) << info;
        EXPECT_EQ(info.find("Creator:"), std::string::npos);
    }
    // The member with an empty name is left out, the custom role keeps its text.
    const std::string zh = recorded(project, Role::dp, PDFLanguage::chinese);
    EXPECT_NE(zh.find("无人机 Drone: Chen"), std::string::npos);
    EXPECT_EQ(zh.find("灯光"), std::string::npos);
    EXPECT_NE(recorded(project, Role::dp, PDFLanguage::english).find("无人机 Drone: Chen"), std::string::npos);
}

TEST(ProductionDocument, EmptyOneAndThreeHundredShotProjectsRender)
{
    for (int shots : {0, 1, 300}) {
        test::MediaStore media;
        const Project project = test::productionProject(shots, &media);
        for (Role role : {Role::dp, Role::director}) {
            for (PDFLanguage language : {PDFLanguage::chinese, PDFLanguage::english}) {
                const std::string pdf = ProductionDocument::render(project, role, language, media.function());
                const std::string info = test::pdfInfo(pdf);
                const int pages = pageCount(info);
                EXPECT_TRUE(allPagesA4(info)) << info;
                if (shots == 300) {
                    EXPECT_GT(pages, 100);
                    // Images go in as JPEG or PNG, never blown up to page-sized bitmaps.
                    EXPECT_LT(pdf.size(), 40'000'000u);
                    const std::string text = test::pdfRawText(pdf);
                    EXPECT_NE(text.find("S300 / 镜头 Shot 300"), std::string::npos);
                    EXPECT_NE(text.find("Tesmo / " + std::to_string(pages)), std::string::npos);
                }
            }
        }
        // media is asked once per listed shot with an image key, in each of the four renders.
        int asked = 0;
        for (const auto &[key, n] : *media.calls)
            asked += n;
        EXPECT_EQ(asked, 4 * shots);
    }
}

TEST(ProductionDocument, JpegImagesAreEmbeddedAsTheirOwnBytes)
{
    test::MediaStore media;
    Project project = test::productionProject(0);
    const std::string jpeg = test::imageBytes(800, 450);
    Shot shot = test::fullShot(1, media.add(jpeg));
    project.acts[0].shots.push_back(shot);
    const std::string pdf = ProductionDocument::render(project, Role::dp, PDFLanguage::english, media.function());
    EXPECT_NE(pdf.find(jpeg), std::string::npos);
    const std::string list = test::popplerOutput(QStringLiteral("pdfimages"), pdf, {QStringLiteral("-list")});
    EXPECT_NE(list.find("800   450"), std::string::npos) << list;
    EXPECT_NE(list.find("jpeg"), std::string::npos) << list;
}

TEST(ProductionDocument, LongTakeNotesFlowWithTheTakeContext)
{
    Project project = test::productionProject(1);
    Shot &shot = project.acts[1].shots[0];
    std::string notes;
    for (int i = 1; i <= 300; ++i)
        notes += "第 " + std::to_string(i) + " 段 paragraph" + (i < 300 ? "\n\n" : "");
    shot.takes[0].notes = notes;
    shot.takes[0].number = 7;
    shot.takes[0].cameraNumber.reset();
    test::renderForInspection(ProductionDocument::render(project, Role::director, PDFLanguage::english, {}),
                              QStringLiteral("long-notes"));
    int pages = 0;
    const std::string text = recorded(project, Role::director, PDFLanguage::english, {}, &pages);
    EXPECT_GE(pages, 5);
    EXPECT_NE(text.find("第 300 段 paragraph"), std::string::npos);
    const std::string marker = "Take 7 / S1 · 第2幕 Act 2 / 镜头 Shot 1 · continued / 续";
    EXPECT_GE(count(text, marker), 4u);
    EXPECT_NE(text.find("Camera take: -"), std::string::npos);
    EXPECT_NE(text.find("Sound take: -"), std::string::npos);
}

TEST(ProductionDocument, ScriptDraftRequiresTextAndPrintsItAsStored)
{
    Project project = Project::make("剧本 Script test");
    for (const std::optional<ProjectScript> &script : {std::optional<ProjectScript>(), std::optional<ProjectScript>(ProjectScript{"T", " \n\u3000", {}, {}})}) {
        project.scriptDocument = script;
        try {
            ProductionDocument::render(project, Role::script, PDFLanguage::english, {});
            ADD_FAILURE() << "no error";
        } catch (const ScriptImportError &error) {
            EXPECT_EQ(error.errorCase(), ScriptImportError::Case::emptyDraft);
        }
    }
    bool asked = false;
    const MediaFunction media = [&](const std::string &) -> std::optional<std::string> { asked = true; return {}; };
    project.acts.push_back(Act::make("A"));
    project.acts[0].shots.push_back(test::fullShot(1, std::string(64, 'a')));
    project.scriptDocument = ProjectScript{"", "  内景 INT. 房间 — 夜\n\n她说：“走吧。”\r\nHe nods.", {}, {}};
    for (PDFLanguage language : {PDFLanguage::chinese, PDFLanguage::english}) {
        const std::string pdf = ProductionDocument::render(project, Role::script, language, media);
        test::renderForInspection(pdf, QStringLiteral("script-") + QString::fromStdString(language.rawValue()));
        EXPECT_FALSE(asked);
        const std::string text = test::pdfRawText(pdf);
        EXPECT_NE(text.find(language.tr("剧本", "SCRIPT")), std::string::npos) << text;
        EXPECT_NE(text.find("内景 INT. 房间 — 夜"), std::string::npos);
        EXPECT_NE(text.find("她说：“走吧。”\nHe nods."), std::string::npos) << text;
        EXPECT_TRUE(allPagesA4(test::pdfInfo(pdf)));
    }
    int pages = 0;
    const std::string recordedText = recorded(project, Role::script, PDFLanguage::english, {}, &pages);
    EXPECT_EQ(recordedText.rfind("SCRIPT\n剧本 Script test\n", 0), 0u) << recordedText;
    EXPECT_EQ(pages, 1);
    project.scriptDocument->title = "第一稿 Draft 1";
    EXPECT_NE(recorded(project, Role::script, PDFLanguage::english).find("剧本 Script test\n第一稿 Draft 1\n"), std::string::npos);
}

TEST(ProductionDocument, ShootingOrderStatusAndPlaceholders)
{
    Project project = Project::make("P");
    Act a = Act::make("A");
    Act b = Act::make("B");
    Act empty = Act::make("Empty act");
    Shot s1 = Shot::make("1", "one", {});
    s1.shootingOrder = 1;
    Shot s3 = Shot::make("3", "three", {});
    s3.shootingOrder = 3;
    s3.cancelled = true;
    s3.takes.push_back(test::fullShot(3).takes[0]); // a good take
    s3.conflictKey = "merge";
    Shot s2 = Shot::make("2", "two", {});
    s2.shootingOrder = 2;
    s2.takes.push_back(test::fullShot(3).takes[0]);
    s2.takes[0].conflictKey = "merge";
    s2.scheduledAt = Date::fromUnixSeconds(1767225600); // 2026-01-01 00:00 UTC
    s2.durationMinutes = 45;
    Shot unsequenced = Shot::make("4", "four", {});
    unsequenced.priorityValue = ShotPriority::must;
    unsequenced.parameters.set("zz custom", "");
    a.shots = {s1, s3, unsequenced};
    b.shots = {s2};
    project.acts = {a, b, empty};
    const std::string en = recorded(project, Role::director, PDFLanguage::english);
    // Act headings follow the shooting order: A, B, A, then the empty act.
    const auto at = [&](const std::string &s) { return en.find(s); };
    EXPECT_LT(at("\nA\n1  /  one"), at("\nB\n2  /  two"));
    EXPECT_LT(at("\nB\n2  /  two"), at("\nA\n3  /  three"));
    EXPECT_LT(at("\nA\n3  /  three"), at("4  /  four"));
    EXPECT_NE(at("Empty act\nNo shots yet"), std::string::npos);
    EXPECT_NE(at("Status: Cancelled"), std::string::npos);
    EXPECT_NE(at("Status: Complete"), std::string::npos);
    EXPECT_NE(at("Order: Unsequenced"), std::string::npos);
    EXPECT_NE(at("Priority: Must"), std::string::npos);
    EXPECT_NE(at("Retained merge version"), std::string::npos);
    EXPECT_NE(at("Retained version"), std::string::npos);
    EXPECT_NE(at("Schedule: 2026-01-01 00:00 UTC · 45 min"), std::string::npos) << en;
    EXPECT_NE(at("Not shot · No takes"), std::string::npos);
    EXPECT_NE(at("Technical parameters not entered"), std::string::npos);
    EXPECT_NE(at("Other parameters\nzz custom: "), std::string::npos);
    EXPECT_NE(at("Shots: 4"), std::string::npos);
    EXPECT_NE(at("Takes: 2"), std::string::npos);
    EXPECT_NE(at("Complete: 2"), std::string::npos) << en; // complete counts the cancelled shot with a good take
    const std::string zh = recorded(project, Role::director, PDFLanguage::chinese);
    for (const char *expected : {"状态: 取消拍摄", "状态: 已完成", "状态: 待拍", "拍摄顺序: 未定序", "重要程度: 必拍",
                                 "合并保留版本", "保留版本", "技术参数未填写", "其他参数", "未拍摄 · 暂无 Take", "暂无镜头"})
        EXPECT_NE(zh.find(expected), std::string::npos) << expected;

    // A project without acts: title block, summary of 0 shots, the note and "No shots yet" at 10.5.
    RecordingCanvas canvas(Typesetter::shared());
    ProductionDocument::draw(canvas, Project::make("Bare"), Role::dp, PDFLanguage::english, {});
    EXPECT_EQ(canvas.pageText(1),
              "STORYBOARD PLAN · DP\nBare\nShots: 0\nTakes: 0\nComplete: 0\n"
              "Independent shooting order; ties retain story order. Unsequenced and cancelled records remain.\n"
              "No shots yet\nTesmo  /  1");
    const auto &ops = canvas.ops();
    const auto last = std::find_if(ops.begin(), ops.end(), [](const auto &op) { return op.text == "No shots yet"; });
    ASSERT_NE(last, ops.end());
    EXPECT_DOUBLE_EQ(last->font.size, 10.5);
}

TEST(ProductionDocument, ParametersOfOnlyUnknownKeysOrNothing)
{
    Project project = Project::make("P");
    project.acts.push_back(Act::make("A"));
    Shot shot = Shot::make("1", "one", {});
    shot.parameters.set("b-key", "2");
    shot.parameters.set("a-key", "1");
    shot.parameters.set("iso", "  ");
    project.acts[0].shots.push_back(shot);
    const std::string en = recorded(project, Role::dp, PDFLanguage::english);
    EXPECT_NE(en.find("Other parameters\na-key: 1    ·    b-key: 2"), std::string::npos) << en;
    EXPECT_EQ(en.find("Camera\n"), std::string::npos);
}

TEST(ProductionDocument, MediaFolderReaderChecksKeysAndSizes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Media")));
    const std::string bytes = test::imageBytes(32, 18);
    const std::string key = test::keyOf(bytes);
    QFile file(dir.filePath(QStringLiteral("Media/") + QString::fromStdString(key)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
    file.close();
    QFile outside(dir.filePath(QStringLiteral("secret")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    outside.close();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Media/") + QString(64, QLatin1Char('b'))));

    const auto media = mediaFolderReader(dir.path());
    EXPECT_EQ(media(key), bytes);
    for (const std::string &bad : {std::string("../secret"), std::string(64, 'A'), key.substr(1), std::string(64, 'b'), std::string(64, 'c')})
        EXPECT_FALSE(media(bad)) << bad;
    EXPECT_FALSE(mediaFolderReader(dir.path(), qint64(bytes.size()) - 1)(key));
}

TEST(DocumentImage, JpegPassesThroughOtherwiseBoundedAndTurned)
{
    const std::string small = test::imageBytes(640, 360);
    auto prepared = prepareImage(small, 2000);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->bytes, small);
    EXPECT_EQ(prepared->width, 640);

    // Large pictures shrink to the bound and stay JPEG.
    prepared = prepareImage(test::imageBytes(3000, 1500), 2000);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->width, 2000);
    EXPECT_EQ(prepared->height, 1000);
    EXPECT_EQ(prepared->bytes.substr(0, 2), "\xFF\xD8");

    // A stored orientation is applied.
    prepared = prepareImage(test::imageBytes(480, 270, "jpeg", QImageIOHandler::TransformationRotate90), 2000);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->width, 270);
    EXPECT_EQ(prepared->height, 480);

    prepared = prepareImage(test::imageBytes(400, 300, "png"), 100);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->bytes.substr(1, 3), "PNG");
    EXPECT_EQ(prepared->width, 100);
    EXPECT_EQ(prepared->height, 75);

    for (const std::string &bad : {std::string(), std::string("not an image"), small.substr(0, 40)})
        EXPECT_FALSE(prepareImage(bad, 2000));
}

TEST(ProductionDocument, NoPageEndsWithALoneShotHeading)
{
    test::MediaStore media;
    const Project project = test::productionProject(60, &media);
    for (Role role : {Role::dp, Role::director}) {
        RecordingCanvas canvas(Typesetter::shared());
        ProductionDocument::draw(canvas, project, role, PDFLanguage::english, media.function());
        const RecordingCanvas::Op *previous = nullptr;
        for (const auto &op : canvas.ops()) {
            if (op.kind == Kind::text && op.text.rfind("Tesmo", 0) == 0 && previous) {
                EXPECT_NE(previous->font, (Font{Face::sansBold, 17})) << previous->text << " ends page " << op.page;
                EXPECT_NE(previous->font, (Font{Face::sansBold, 12})) << previous->text << " ends page " << op.page;
            }
            if (op.kind == Kind::text)
                previous = &op;
        }
    }
}

TEST(DocumentImage, DamagedImagesAreLeftOutWithoutFailing)
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    std::mt19937 random(20261226);
    test::MediaStore media;
    Project project = Project::make("Damaged");
    project.acts.push_back(Act::make("A"));
    for (const std::string &source : {test::imageBytes(160, 90), test::imageBytes(90, 160, "png")}) {
        for (int i = 0; i < 150; ++i) {
            std::string bytes = source;
            const int flips = 1 + int(random() % 8);
            for (int f = 0; f < flips; ++f)
                bytes[random() % bytes.size()] = char(random() & 0xFF);
            if (i % 5 == 0)
                bytes.resize(random() % bytes.size());
            const auto prepared = prepareImage(bytes, 2000);
            if (prepared) {
                EXPECT_GT(prepared->width, 0);
                EXPECT_GT(prepared->height, 0);
                EXPECT_LE(std::max(prepared->width, prepared->height), 2000);
                EXPECT_FALSE(prepared->bytes.empty());
            }
            if (i % 10 == 0) {
                Shot shot = Shot::make(std::to_string(i), "damaged", {});
                shot.imageKey = media.add(bytes);
                project.acts[0].shots.push_back(shot);
            }
        }
    }
    const std::string pdf = ProductionDocument::render(project, Role::dp, PDFLanguage::english, media.function());
    EXPECT_NE(test::pdfRawText(pdf).find("damaged"), std::string::npos);
}

TEST(ProductionPages, LinesOfEitherScriptAreEvenlySpaced)
{
    Pages p;
    p.pages.text("中文一行\nLatin line\n中文 and Latin\nLatin again", 11.5);
    std::vector<double> baselines;
    for (const auto *op : p.ops(Kind::text))
        if (op->text.rfind("Tesmo", 0) != 0)
            baselines.push_back(op->baseline);
    ASSERT_EQ(baselines.size(), 4u);
    for (std::size_t i = 1; i < baselines.size(); ++i)
        EXPECT_NEAR(baselines[i] - baselines[i - 1], 11.5 * 1.48, 1e-9);
}

TEST(ProductionDocument, ShortParameterSetsStayOnOnePageAndLongOnesSplitByGroup)
{
    Project project = Project::make("P");
    project.acts.push_back(Act::make("A"));
    Shot shot = Shot::make("1", "one", {});
    for (std::string_view key : Parameters::allKeys)
        shot.parameters.set(std::string(key), "v " + std::string(key));
    project.acts[0].shots.push_back(shot);
    int splitSets = 0, movedSets = 0;
    for (int lines = 20; lines <= 60; ++lines) {
        std::string description;
        for (int i = 0; i < lines; ++i)
            description += "line " + std::to_string(i) + "\n";
        project.acts[0].shots[0].description = description;
        RecordingCanvas canvas(Typesetter::shared());
        ProductionDocument::draw(canvas, project, Role::dp, PDFLanguage::english, {});
        std::set<int> pages;
        for (const auto &op : canvas.ops())
            if (op.kind == Kind::text && (op.text == "Lens" || op.text == "Camera" || op.text.rfind("Resolution:", 0) == 0))
                pages.insert(op.page);
        EXPECT_EQ(pages.size(), 1u) << lines << " description lines";
        int lastLine = 0;
        for (const auto &op : canvas.ops())
            if (op.kind == Kind::text && op.text == "line " + std::to_string(lines - 1))
                lastLine = op.page;
        movedSets += !pages.empty() && *pages.begin() > lastLine;
        // A long set (the "other" group of 200 keys) starts where the page stands.
        for (int i = 0; i < 200; ++i)
            project.acts[0].shots[0].parameters.set("extra" + std::to_string(1000 + i), "x");
        RecordingCanvas longCanvas(Typesetter::shared());
        ProductionDocument::draw(longCanvas, project, Role::dp, PDFLanguage::english, {});
        int descriptionEnd = 0, lensPage = 0;
        for (const auto &op : longCanvas.ops()) {
            if (op.kind == Kind::text && op.text == "line " + std::to_string(lines - 1))
                descriptionEnd = op.page;
            if (op.kind == Kind::text && op.text == "Lens")
                lensPage = op.page;
        }
        splitSets += lensPage == descriptionEnd;
        for (int i = 0; i < 200; ++i)
            project.acts[0].shots[0].parameters.values.erase("extra" + std::to_string(1000 + i));
    }
    // Both rules were met at least once over the range.
    EXPECT_GT(splitSets, 0);
    EXPECT_GT(movedSets, 0);
}

TEST(ProductionDocument, EachLanguageUsesOnlyItsOwnFixedTexts)
{
    const Project project = test::productionProject(3);
    const std::string en = recorded(project, Role::director, PDFLanguage::english);
    const std::string zh = recorded(project, Role::director, PDFLanguage::chinese);
    for (const char *chinese : {"拍摄顺序", "重要程度", "现场笔记", "镜头计划技术参数", "摄影指导", "同期声"})
        EXPECT_EQ(en.find(chinese), std::string::npos) << chinese;
    for (const char *english : {"Order:", "Priority:", "On-set notes", "Planned shot parameters", "Director of photography", "Sync sound"})
        EXPECT_EQ(zh.find(english), std::string::npos) << english;
}
