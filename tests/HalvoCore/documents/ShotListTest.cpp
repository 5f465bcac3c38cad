#include "PdfTestSupport.h"
#include "ProductionFixture.h"

#include "documents/PdfCanvas.h"
#include "documents/ShotListContent.h"
#include "documents/ShotListDocument.h"
#include "model/HalvoError.h"

#include <gtest/gtest.h>

#include <regex>

using namespace halvo;
using namespace halvo::pdf;
using Kind = RecordingCanvas::Kind;

namespace {

struct Recorded {
    RecordingCanvas canvas{Typesetter::shared()};

    Recorded(const ShotListContent &content, const MediaFunction &media = {})
    {
        ShotListDocument::draw(canvas, content, media);
    }
    std::string text() const
    {
        std::string all;
        for (int p = 1; p <= int(canvas.pages().size()); ++p)
            all += canvas.pageText(p) + "\n";
        return all;
    }
    std::vector<const RecordingCanvas::Op *> ops(Kind kind) const
    {
        std::vector<const RecordingCanvas::Op *> result;
        for (const auto &op : canvas.ops())
            if (op.kind == kind)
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

double topOf(const RecordingCanvas::Op &op)
{
    auto &ts = Typesetter::shared();
    return op.baseline - std::max(ts.measure("Hg汉字", op.font).ascent, ts.measure(op.text, op.font).ascent);
}

std::size_t count(const std::string &haystack, const std::string &needle)
{
    std::size_t n = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
        ++n;
    return n;
}

Project oneShotProject()
{
    Project project = Project::make("短片 Short");
    project.acts.push_back(Act::make("第一幕"));
    project.acts[0].shots.push_back(Shot::make("1A", "开场 Opening", {}));
    return project;
}

} // namespace

TEST(ShotListLanguage, CasesTitlesTargetsAndLabels)
{
    struct Row {
        ShotListLanguage::Case c;
        const char *raw, *title, *label;
        std::vector<std::string> targets;
    };
    const Row rows[] = {
        {ShotListLanguage::chinese, "chinese", "中文", "导演", {"zh"}},
        {ShotListLanguage::english, "english", "English", "Director", {"en"}},
        {ShotListLanguage::bilingual, "bilingual", "中文 / English", "导演 / Director", {"zh", "en"}},
    };
    for (const Row &row : rows) {
        const ShotListLanguage language(row.c);
        EXPECT_EQ(language.rawValue(), row.raw);
        EXPECT_EQ(language.title(), row.title);
        EXPECT_EQ(language.targets(), row.targets);
        EXPECT_EQ(language.label("导演", "Director"), row.label);
        EXPECT_EQ(ShotListLanguage::fromRawValue(row.raw), language);
        EXPECT_EQ(language.toJson(), "\"" + std::string(row.raw) + "\"");
        EXPECT_EQ(ShotListLanguage::fromJson(language.toJson()), language);
    }
    for (const char *bad : {"Chinese", "zh", "", "bilingual "})
        EXPECT_FALSE(ShotListLanguage::fromRawValue(bad)) << bad;
    for (const char *bad : {"\"Chinese\"", "chinese", "0", "null", "[\"english\"]"})
        EXPECT_THROW(ShotListLanguage::fromJson(bad), DecodingError) << bad;
    EXPECT_EQ(ShotListLanguage::allCases[2], ShotListLanguage::bilingual);
}

TEST(ShotListContent, TextsFollowStoryOrderAndSkipTextsWithoutLetters)
{
    Project project = Project::make("Project 项目");
    EXPECT_EQ(ShotListContent(project, ShotListLanguage::english, false).texts().size(), 1u);
    Act act = Act::make("Act · 一");
    Shot shot = Shot::make("12", "42", {});
    shot.description = "  \n\u3000";
    shot.framing = "1-2…";
    shot.movement = "4k";
    shot.soundDescription = "3号";
    shot.setActions({ShotAction{Uuid::random(), "a"}, ShotAction{Uuid::random(), "..."}, ShotAction{Uuid::random(), "c\u0301"}});
    Shot second = Shot::make("13", "Title", {});
    act.shots = {shot, second};
    project.acts = {act, Act::make("")};
    const ShotListContent content(project, ShotListLanguage::bilingual, true);
    const auto texts = content.texts();
    std::vector<std::string> contexts, sources;
    for (const auto &t : texts) {
        contexts.push_back(t.context);
        sources.push_back(t.source);
    }
    EXPECT_EQ(contexts, (std::vector<std::string>{"Project", "Act", "Act · 一 · 12 · movement", "Act · 一 · 12 · soundDescription",
                                                  "Act · 一 · 12 · Action 1", "Act · 一 · 12 · Action 3", "Act · 一 · 13 · title"}));
    EXPECT_EQ(sources, (std::vector<std::string>{"Project 项目", "Act · 一", "4k", "3号", "a", "c\u0301", "Title"}));
    EXPECT_EQ(texts[2].id, ShotListContent::key(shot.id, "movement"));
    EXPECT_EQ(texts[4].id, ShotListContent::key(shot.actions()[0].id, "description"));
    // Ids are lower case.
    const std::string id = ShotListContent::key(shot.id, "title");
    EXPECT_EQ(id.size(), 36u + 6u);
    EXPECT_EQ(id, std::regex_replace(id, std::regex("[A-F]"), "x"));
    EXPECT_EQ(ShotListContent::resultKey(id, "zh"), id + ":zh");
}

TEST(ShotListContent, ValueChoosesTranslationsByLanguage)
{
    const Project project = oneShotProject();
    const Shot &shot = project.acts[0].shots[0];
    const std::string id = ShotListContent::key(shot.id, "title");
    struct Case {
        ShotListLanguage::Case language;
        std::map<std::string, std::string> translations;
        std::string expected;
    };
    const Case cases[] = {
        {ShotListLanguage::bilingual, {}, "开场 Opening"},
        {ShotListLanguage::bilingual, {{id + ":zh", "开场"}}, "开场\n开场 Opening"},
        {ShotListLanguage::bilingual, {{id + ":zh", "开场"}, {id + ":en", "Opening"}}, "开场\nOpening"},
        {ShotListLanguage::bilingual, {{id + ":zh", "Same"}, {id + ":en", "Same"}}, "Same"},
        {ShotListLanguage::chinese, {{id + ":en", "Opening"}}, "开场 Opening"},
        {ShotListLanguage::english, {{id + ":zh", "开场"}}, "开场 Opening"},
        {ShotListLanguage::english, {{id + ":en", ""}}, ""},
        {ShotListLanguage::english, {{ShotListContent::resultKey(shot.id.text() + ":title", "en"), "upper"}}, "开场 Opening"},
    };
    for (const Case &c : cases) {
        ShotListContent content(project, c.language, false);
        content.translations = c.translations;
        EXPECT_EQ(content.value(shot.id, "title", shot.title), c.expected);
    }
    // Changing the language changes the value, not the translations.
    ShotListContent content(project, ShotListLanguage::chinese, false);
    content.translations = {{id + ":en", "Opening"}};
    content.language = ShotListLanguage::english;
    EXPECT_EQ(content.value(shot.id, "title", shot.title), "Opening");
    EXPECT_EQ(content.translations.size(), 1u);
}

TEST(ShotListDocument, EmptyProjectIsOnePage)
{
    Project project = Project::make("空 Empty");
    project.director = "导演甲";
    const ShotListContent content(project, ShotListLanguage::bilingual, true);
    Recorded r(content);
    ASSERT_EQ(r.canvas.pages().size(), 1u);
    EXPECT_EQ(r.canvas.pageText(1), "拍摄镜头表 / SHOT LIST\n空 Empty\n空 Empty\n导演 / Director: 导演甲\n"
                                    "已定序优先；重复顺序按剧情顺序；未定序置后。取消镜头仍列出。 / Sequenced first; ties retain story order; unsequenced \n"
                                    "follow. Cancelled shots remain listed.\n暂无镜头 / No shots yet\nTesmo  ·  1");
    const auto *footer = r.textOp("Tesmo  ·  1");
    ASSERT_TRUE(footer);
    EXPECT_NEAR(topOf(*footer), 841.89 - 28, 1e-9);
    EXPECT_NEAR(topOf(*r.textOp("拍摄镜头表 / SHOT LIST")), 30, 1e-9);

    // A blank title skips the large title but the header still gives it a line.
    Recorded blank(ShotListContent(Project::make(""), ShotListLanguage::english, true));
    const auto *note = blank.ops(Kind::text)[2]; // after the header's blank title line
    EXPECT_EQ(note->text.rfind("Sequenced first", 0), 0u);
    EXPECT_NEAR(topOf(*note), 30 + 26 + 14 + 14, 1e-9);
}

TEST(ShotListDocument, ShotBlocksInAllThreeLanguages)
{
    Project project = Project::make("夜行 Night Walk");
    project.acts = {Act::make("第一幕 One"), Act::make("第二幕 Two")};
    Shot a = test::fullShot(2);
    a.priorityValue = ShotPriority::must;
    a.cancelled = true;
    a.scheduledAt = Date::fromUnixSeconds(1767261600); // 2026-01-01 10:00 UTC
    a.durationMinutes = 0;
    a.framing = "  ";
    Shot b = Shot::make("B", "无序 Unordered", {});
    b.priorityValue = ShotPriority::low;
    Shot c = Shot::make("C", "Zero", {});
    c.shootingOrder = 0;
    project.acts[0].shots = {a, b};
    project.acts[1].shots = {c};
    struct Case {
        ShotListLanguage::Case language;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {ShotListLanguage::chinese, {"拍摄镜头表", "第二幕 Two · C\nZero\n拍摄顺序: 0    重要程度: 常规", "第一幕 One · S2", "拍摄顺序: 2    重要程度: 必拍",
                                     "已取消拍摄 · 保留记录", "拍摄时间: 2026-01-01 10:00 UTC · 0 min", "画面与动作\n人物走进房间", "景别\n机位与运动\n推轨 Dolly in",
                                     "连续动作 · 同一镜不喊 cut\n1. 她转身 Turns\n2. 看向门口 Looks at the door", "拍摄顺序: 未定序    重要程度: 低优先"}},
        {ShotListLanguage::english, {"SHOT LIST", "Order: 2    Priority: Must", "Cancelled · records retained", "Shoot time: 2026-01-01 10:00 UTC · 0 min",
                                     "Image & action", "Position / movement", "Sound plan", "Continuous actions · one unbroken shot", "Order: Unsequenced    Priority: Low"}},
        {ShotListLanguage::bilingual, {"拍摄镜头表 / SHOT LIST", "拍摄顺序 / Order: 2    重要程度 / Priority: 必拍 / Must", "景别 / Framing\n机位与运动 / Position / movement",
                                       "已取消拍摄 · 保留记录 / Cancelled · records retained"}},
    };
    for (const Case &c : cases) {
        const ShotListContent content(project, c.language, true);
        const std::string text = Recorded(content).text();
        for (const auto &expected : c.expected)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        // Shooting order: order 0, then 2, then the unsequenced shot.
        EXPECT_LT(text.find("Zero"), text.find("镜头 Shot 2"));
        EXPECT_LT(text.find("镜头 Shot 2"), text.find("无序 Unordered"));
        const std::string pdf = ShotListDocument::render(content, {});
        const std::string extracted = test::pdfRawText(pdf);
        EXPECT_NE(extracted.find(c.expected[0]), std::string::npos) << extracted;
        EXPECT_NE(extracted.find("人物走进房间，停在窗前。She walks in and stops at the window."), std::string::npos) << extracted;
        const std::string info = test::pdfInfo(pdf);
        EXPECT_NE(info.find("Page    1 size:  595.28 x 841.89 pts (A4)"), std::string::npos) << info;
        EXPECT_EQ(info.find("Creator:"), std::string::npos);
    }
}

TEST(ShotListDocument, TranslationsPrintInBilingualListsAndHeaders)
{
    Project project = oneShotProject();
    const Shot &shot = project.acts[0].shots[0];
    ShotListContent content(project, ShotListLanguage::bilingual, false);
    content.translations[ShotListContent::resultKey(ShotListContent::key(shot.id, "title"), "zh")] = "开场";
    content.translations[ShotListContent::resultKey(ShotListContent::key(shot.id, "title"), "en")] = "Opening";
    content.translations[ShotListContent::resultKey(ShotListContent::key(project.acts[0].id, "title"), "en")] = "Act One";
    content.translations[ShotListContent::resultKey(ShotListContent::key(project.id, "title"), "en")] = "Short film";
    Recorded r(content);
    const std::string text = r.text();
    EXPECT_NE(text.find("开场\nOpening\n"), std::string::npos) << text;
    EXPECT_NE(text.find("第一幕\nAct One · 1A\n"), std::string::npos) << text;
    EXPECT_EQ(r.canvas.pageText(1).rfind("拍摄镜头表 / SHOT LIST\n短片 Short\nShort film\n短片 Short\nShort film\n", 0), 0u) << text;
    EXPECT_EQ(r.textOp("Opening")->font, (Font{Face::sansBold, 15}));
}

TEST(ShotListDocument, BlocksContinueWithTheirShotInTheHeader)
{
    Project project = oneShotProject();
    Shot &shot = project.acts[0].shots[0];
    std::string description;
    for (int i = 1; i <= 120; ++i)
        description += "第 " + std::to_string(i) + " 行 line\r\n";
    description += "after a lone CR\rlast";
    shot.description = description;
    Recorded r(ShotListContent(project, ShotListLanguage::english, false));
    ASSERT_GE(r.canvas.pages().size(), 3u);
    EXPECT_EQ(r.canvas.pageText(2).rfind("SHOT LIST\n短片 Short\n第一幕 · 1A · continued\n第 ", 0), 0u) << r.canvas.pageText(2);
    // A lone CR breaks the line like a line feed.
    EXPECT_NE(r.text().find("\nafter a lone CR\n"), std::string::npos);
    EXPECT_NE(r.text().find("\nlast\n"), std::string::npos);
    EXPECT_NE(r.canvas.pageText(2).find("Tesmo  ·  2"), std::string::npos);
    // Every line ends above the break limit.
    for (const auto *op : r.ops(Kind::text)) {
        if (op->text.rfind("第 ", 0) == 0) {
            EXPECT_LE(topOf(*op) + 11 * 1.45, 797.89 + 1e-9);
        }
    }
    // The rule under each page header.
    for (const auto *line : r.ops(Kind::line)) {
        if (line->color == Color::gray(0.7)) {
            EXPECT_DOUBLE_EQ(line->rect.x, 40);
            EXPECT_DOUBLE_EQ(line->rect.right(), 555.28);
        }
    }
}

TEST(ShotListDocument, ImagesAndDrawingsOnlyWhenAsked)
{
    test::MediaStore media;
    Project project = Project::make("Images");
    project.acts.push_back(Act::make("A"));
    Shot tall = Shot::make("1", "tall", {});
    tall.shootingOrder = 1;
    tall.imageKey = media.add(test::imageBytes(1000, 3000));
    Shot wide = Shot::make("2", "wide", {});
    wide.shootingOrder = 2;
    wide.imageKey = media.add(test::imageBytes(3000, 1000));
    wide.strokes = {test::stroke({{0.5, 0.5}}), test::stroke({{-0.2, 0.1}, {1.4, 0.9}})};
    Shot missing = Shot::make("3", "missing", {});
    missing.shootingOrder = 3;
    missing.imageKey = std::string(64, 'f');
    missing.strokes = {test::stroke({{0.1, 0.1}, {0.2, 0.2}})};
    project.acts[0].shots = {tall, wide, missing};

    Recorded off(ShotListContent(project, ShotListLanguage::english, false), media.function());
    EXPECT_TRUE(off.ops(Kind::image).empty());
    EXPECT_TRUE(off.ops(Kind::polyline).empty());

    Recorded on(ShotListContent(project, ShotListLanguage::english, true), media.function());
    const auto images = on.ops(Kind::image);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_NEAR(images[0]->rect.h, 230, 1e-9);
    EXPECT_NEAR(images[0]->rect.w, 76.67, 0.01);
    EXPECT_NEAR(images[1]->rect.h, 171.76, 0.01);
    EXPECT_NEAR(images[1]->rect.w, 515.28, 1e-9);
    EXPECT_DOUBLE_EQ(images[1]->rect.x, 40);
    EXPECT_EQ(count(on.text(), "Storyboard image"), 2u);
    EXPECT_EQ(count(on.text(), "Storyboard drawing"), 2u);
    const auto strokes = on.ops(Kind::polyline);
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[0]->points, 2u); // a single point becomes a short segment: a round dot
    EXPECT_NEAR(strokes[0]->rect.w, 0.01, 1e-9);
    EXPECT_DOUBLE_EQ(strokes[0]->lineWidth, 1.5);
    EXPECT_TRUE(strokes[1]->clipped);
    EXPECT_NEAR(strokes[1]->clip.w, 515.28, 1e-9);
    EXPECT_NEAR(strokes[1]->clip.h, 289.845, 1e-9);
    const auto fills = on.ops(Kind::fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0]->color, Color::gray(1));
    ASSERT_EQ(on.ops(Kind::stroke).size(), 2u); // the drawing's edge
    EXPECT_EQ(on.ops(Kind::stroke)[0]->rect, fills[0]->rect);

    const std::string pdf = ShotListDocument::render(ShotListContent(project, ShotListLanguage::bilingual, true), media.function());
    test::renderForInspection(pdf, QStringLiteral("shotlist-images"));
    const std::string list = test::popplerOutput(QStringLiteral("pdfimages"), pdf, {QStringLiteral("-list")});
    EXPECT_EQ(count(list, "jpeg"), 2u) << list;
    // The tall picture is reduced to 2,400 pixels on its longer side.
    EXPECT_NE(list.find("800  2400"), std::string::npos) << list;
}

TEST(ShotListDocument, EmptyOneAndThreeHundredShotProjectsRenderInEveryLanguage)
{
    for (int shots : {0, 1, 300}) {
        test::MediaStore media;
        const Project project = test::productionProject(shots, &media);
        for (auto language : ShotListLanguage::allCases) {
            const ShotListContent content(project, language, true);
            const std::string pdf = ShotListDocument::render(content, media.function());
            if (shots == 300)
                test::renderForInspection(pdf, QStringLiteral("shotlist-300-%1").arg(QString::fromStdString(ShotListLanguage(language).rawValue())));
            const std::string info = test::pdfInfo(pdf);
            std::smatch match;
            ASSERT_TRUE(std::regex_search(info, match, std::regex("Pages: +([0-9]+)")));
            const std::size_t pages = std::stoul(match[1]);
            EXPECT_EQ(count(info, " size:  595.28 x 841.89 pts (A4)"), pages) << info;
            EXPECT_EQ(count(info, " rot: "), pages);
            const std::string text = test::pdfRawText(pdf);
            EXPECT_NE(text.find("Tesmo · " + std::to_string(pages)), std::string::npos);
            if (shots == 300) {
                EXPECT_GT(pages, 300u);
                EXPECT_NE(text.find("镜头 Shot 300"), std::string::npos);
                EXPECT_LT(pdf.size(), 40'000'000u);
            }
            if (shots == 0) {
                EXPECT_NE(text.find(ShotListLanguage(language).label("暂无镜头", "No shots yet")), std::string::npos) << text;
            }
        }
    }
}

TEST(ShotListDocument, SingleLanguageListsCarryOnlyTheirOwnLabels)
{
    Project project = test::productionProject(40);
    const std::string en = Recorded(ShotListContent(project, ShotListLanguage::english, true)).text();
    const std::string zh = Recorded(ShotListContent(project, ShotListLanguage::chinese, true)).text();
    for (const char *chinese : {"拍摄镜头表", "拍摄顺序", "重要程度", "景别", "· 续", "手绘分镜"})
        EXPECT_EQ(en.find(chinese), std::string::npos) << chinese;
    for (const char *english : {"SHOT LIST", "Order:", "Priority:", "Framing", "· continued", "Storyboard drawing"})
        EXPECT_EQ(zh.find(english), std::string::npos) << english;
    EXPECT_NE(en.find("· continued"), std::string::npos);
    EXPECT_NE(zh.find("· 续"), std::string::npos);
}
