// The line difference, the comparison boxes, the preview content and the sheet's filter,
// over review tables built from small libraries.

#include "LineDiff.h"
#include "ReviewRules.h"
#include "VersionPreview.h"

#include "model/Codec.h"

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::pages;

namespace {

QStringList lines(const char *text)
{
    return textLines(QString::fromUtf8(text));
}

std::vector<int> marked(const std::vector<bool> &flags)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            out.push_back(int(i));
    return out;
}

// One project, one act, one shot with notes, a drawing and an image key.
struct Fixture {
    Fixture()
    {
        Project project = Project::make("Harbour Dawn");
        Act act = Act::make("Pier");
        Shot shot = Shot::make("1A", "Gulls", Parameters{});
        shot.description = "A\nB\nC";
        shot.imageKey = std::string(64, 'a');
        shot.strokes = {Stroke::make({{0.1, 0.2}, {0.5, 0.5}})};
        shotID = shot.id;
        projectID = project.id;
        act.shots.push_back(shot);
        project.acts.push_back(act);
        library.projects.push_back(project);
    }

    SyncOperation version(const std::string &path, SyncValue value) const
    {
        SyncOperation op;
        op.id = Uuid::random();
        op.deviceID = Uuid::random();
        op.recordID = shotID;
        op.projectID = projectID;
        op.kind = "shot";
        op.path = path;
        op.value = std::move(value);
        return op;
    }

    SyncConflict conflict(const std::string &path, std::vector<SyncValue> values) const
    {
        SyncConflict c{shotID, projectID, "shot", path, {}};
        for (SyncValue &v : values)
            c.variants.push_back(version(path, std::move(v)));
        return c;
    }

    Library library;
    Uuid shotID, projectID;
};

SyncValue strokesValue(int count)
{
    std::vector<Stroke> strokes;
    for (int i = 0; i < count; ++i)
        strokes.push_back(Stroke::make({{0.1 * i, 0.1}, {0.2, 0.3}}));
    SyncValue out = SyncValue::array();
    for (const Stroke &s : strokes)
        out.push_back(Codec::toJson(s));
    return out;
}

} // namespace

TEST(LineDiff, MarksTheLinesTheShortestScriptInserts)
{
    struct Row {
        const char *from, *to;
        std::vector<int> inserted;
    };
    const Row rows[] = {
        {"A\nB\nC", "A\nX\nC", {1}},
        {"A\nB\nC", "A\nB\nC", {}},
        {"", "", {}},
        {"", "A\nB", {0, 1}},   // "" is one empty line, replaced
        {"A\nB", "", {0}},      // the empty line is new
        {"A\nB\nC", "C", {}},   // removals only
        {"C", "A\nB\nC", {0, 1}},
        {"A\n\nB", "A\nX\n\nB", {1}}, // an empty line is a line like any other
        {"A\nB\nC\nA\nB\nB\nA", "C\nB\nA\nB\nA\nC", {1, 5}}, // the classic pair: distance 5
        {"x\nx", "x\nx\nx", {2}},
    };
    for (const Row &row : rows) {
        const std::vector<bool> flags = insertedLines(lines(row.from), lines(row.to));
        EXPECT_EQ(flags.size(), std::size_t(lines(row.to).size())) << row.from << " → " << row.to;
        EXPECT_EQ(marked(flags), row.inserted) << row.from << " → " << row.to;
    }
}

TEST(LineDiff, ScriptIsMinimalOnRepeatedLines)
{
    // Kept lines form a longest common subsequence: inserted = |to| - LCS.
    const QStringList from = lines("a\nb\na\nb\na\nb"), to = lines("b\na\nb\na\nc");
    const std::vector<int> inserted = marked(insertedLines(from, to));
    EXPECT_EQ(inserted.size(), 1u); // "b a b a" is common
    EXPECT_EQ(inserted.front(), 4);
}

TEST(VersionPreview, ComparisonBoxesMarkReplacedAndUsedLines)
{
    Fixture f;
    const SyncReview review(f.library, {}, true);
    const SyncValue current = "A\nB\nC", version = "A\nX\nC";
    const ValueComparison red = compareValues(review, "cur", current, version, "/description", true);
    const ValueComparison green = compareValues(review, "ver", version, current, "/description", false);
    const auto row = [](const ValueComparison &box, int i) {
        const ValueComparison::Line &l = box.lines.at(i);
        return (l.marker + QLatin1Char('|') + l.text + QLatin1Char('|') + (l.changed ? "1" : "0")).toStdString();
    };
    ASSERT_EQ(red.lines.size(), 3u);
    EXPECT_EQ(row(red, 0), " |A|0");
    EXPECT_EQ(row(red, 1), "\u2212|B|1");
    EXPECT_EQ(row(red, 2), " |C|0");
    EXPECT_EQ(row(green, 1), "+|X|1");
    EXPECT_EQ(red.note, ValueComparison::Note::none);

    // An empty line keeps a row of one space, with its marker.
    const ValueComparison gap = compareValues(review, "ver", SyncValue("A\n\nB"), SyncValue("A\nB"),
                                              "/description", false);
    ASSERT_EQ(gap.lines.size(), 3u);
    EXPECT_EQ(row(gap, 1), "+| |1");
}

TEST(VersionPreview, NotesForEqualValuesAndForEqualDisplays)
{
    Fixture f;
    struct Row {
        SyncValue value, other;
        bool english;
        ValueComparison::Note note;
        const char *noteText;
    };
    const Row rows[] = {
        {"same", "same", true, ValueComparison::Note::same, "Same as current content"},
        {"same", "same", false, ValueComparison::Note::same, "与当前内容相同"},
        {SyncValue(2), SyncValue(2), true, ValueComparison::Note::same, "Same as current content"},
        {"one", "two", true, ValueComparison::Note::none, ""},
        {"7", SyncValue(7), true, ValueComparison::Note::displayMatches,
         "Display matches; inspect the distinct stored value"},
        {"7", SyncValue(7), false, ValueComparison::Note::displayMatches, "显示相同，展开查看不同的原始值"},
    };
    for (const Row &row : rows) {
        const SyncReview review(f.library, {}, row.english);
        const ValueComparison box = compareValues(review, "t", row.value, row.other, "/description", false);
        EXPECT_EQ(box.note, row.note) << row.value.dump();
        EXPECT_EQ(box.noteText.toStdString(), row.noteText) << row.value.dump();
        if (row.note == ValueComparison::Note::same) {
            for (const ValueComparison::Line &line : box.lines)
                EXPECT_FALSE(line.changed);
        }
    }
    const SyncReview review(f.library, {}, true);
    EXPECT_EQ(compareValues(review, "t", "7", SyncValue(7), "/description", true).rawValue, "\"7\"");
    EXPECT_EQ(compareValues(review, "t", SyncValue(7), "7", "/description", false).rawValue, "7");
}

TEST(VersionPreview, ContentByKindOfConflict)
{
    Fixture f;
    for (const bool english : {true, false}) {
        const SyncReview review(f.library, {}, english);

        // A text field: two boxes, the substituted row alone highlighted, the image and drawing.
        const SyncConflict text = f.conflict("/description", {"A\nB\nC", "A\nX\nC"});
        const VersionPreview p = buildPreview(review, text, text.variants[1], SyncValue("A\nB\nC"), english);
        EXPECT_EQ(p.mode, VersionPreview::Mode::lines);
        ASSERT_EQ(p.comparisons.size(), 2u);
        EXPECT_EQ(p.comparisons[0].title, english ? QStringLiteral("Current · red lines will be replaced")
                                                  : QStringLiteral("当前内容 · 标红为将替换的行"));
        EXPECT_TRUE(p.comparisons[0].removed);
        EXPECT_FALSE(p.comparisons[1].removed);
        EXPECT_FALSE(p.deletionNotice);
        EXPECT_EQ(p.imageKey, QString(64, QLatin1Char('a')));
        EXPECT_EQ(p.drawing.size(), 1u);
        int substituted = 0;
        for (const VersionPreview::Field &field : p.fields) {
            substituted += field.substituted;
            if (field.path == "/description") {
                EXPECT_EQ(field.text, QStringLiteral("A\nX\nC"));
            }
            if (field.path == "/strokes") {
                EXPECT_EQ(field.text, english ? QStringLiteral("See drawing above; original data is retained.")
                                              : QStringLiteral("手绘分镜见上方；原始数据保留。"));
            }
            EXPECT_NE(field.path, QStringLiteral("@deleted"));
            EXPECT_NE(field.path, QStringLiteral("/conflictKey"));
        }
        EXPECT_EQ(substituted, 1);
    }
}

TEST(VersionPreview, DrawingsDeletionsAndMissingImages)
{
    Fixture f;
    const SyncReview review(f.library, {}, true);

    // Strokes: two titled drawings with their counts; the record drawing is this version's.
    const SyncConflict drawing = f.conflict("/strokes", {strokesValue(3), strokesValue(1)});
    const VersionPreview d = buildPreview(review, drawing, drawing.variants[0], strokesValue(1), true);
    EXPECT_EQ(d.mode, VersionPreview::Mode::drawings);
    ASSERT_EQ(d.drawings.size(), 2u);
    EXPECT_EQ(d.drawings[0].title, QStringLiteral("Current drawing · 1"));
    EXPECT_EQ(d.drawings[1].title, QStringLiteral("Drawing in this version · 3"));
    EXPECT_EQ(d.drawing.size(), 3u);
    EXPECT_TRUE(d.comparisons.empty());

    // Unreadable strokes count as none; an empty drawing leaves no canvas.
    const SyncConflict broken = f.conflict("/strokes", {SyncValue::array({SyncValue("x")}), SyncValue::array()});
    const VersionPreview b = buildPreview(review, broken, broken.variants[0], SyncValue::array(), true);
    EXPECT_EQ(b.drawings[1].title, QStringLiteral("Drawing in this version · 0"));
    EXPECT_TRUE(b.drawing.empty());

    // Deletion: no comparison, the deletion notice only on the deleting version, no field lit.
    const SyncConflict deletion = f.conflict("@deleted", {SyncValue(true)});
    SyncOperation edit = f.version("@delete-edit", "edited");
    const VersionPreview del = buildPreview(review, deletion, deletion.variants[0], SyncValue(false), true);
    EXPECT_EQ(del.mode, VersionPreview::Mode::none);
    EXPECT_TRUE(del.deletionNotice);
    EXPECT_FALSE(del.fields.empty());
    for (const VersionPreview::Field &field : del.fields)
        EXPECT_FALSE(field.substituted);
    EXPECT_FALSE(buildPreview(review, deletion, edit, SyncValue(false), true).deletionNotice);

    // A null image key shows no image.
    const SyncConflict image = f.conflict("/imageKey", {SyncValue(), "b"});
    EXPECT_FALSE(buildPreview(review, image, image.variants[0], SyncValue(), true).imageKey);
    EXPECT_EQ(buildPreview(review, image, image.variants[1], SyncValue(), true).imageKey, QStringLiteral("b"));
}

TEST(ReviewRules, CurrentContentDisplayAndFilter)
{
    Fixture f;
    const SyncReview review(f.library, {}, true);
    const SyncConflict text = f.conflict("/description", {"Harbour at dusk", "HARBOUR AT DAWN"});
    const SyncConflict drawing = f.conflict("/strokes", {strokesValue(3), strokesValue(2)});
    const SyncConflict deletion = f.conflict("@deleted", {SyncValue(true), SyncValue(false)});

    EXPECT_EQ(currentValue(review, f.library, text), SyncValue("A\nB\nC"));
    EXPECT_EQ(currentValue(review, f.library, deletion), SyncValue(false));
    EXPECT_EQ(currentValue(review, Library{}, deletion), SyncValue(true));
    SyncConflict missing = text;
    missing.recordID = Uuid::random();
    EXPECT_TRUE(currentValue(review, f.library, missing).is_null());

    EXPECT_EQ(displayValue(review, drawing, strokesValue(3)), QStringLiteral("Drawing: 3 strokes; open preview to view."));
    EXPECT_EQ(displayValue(SyncReview(f.library, {}, false), drawing, strokesValue(3)),
              QStringLiteral("手绘分镜：3 笔；打开预览查看。"));
    EXPECT_EQ(displayValue(review, text, "x"), QStringLiteral("x"));

    struct Row {
        const char *query;
        std::vector<std::string> found;
    };
    const std::vector<SyncConflict> all{text, drawing, deletion};
    const Row rows[] = {
        {"", {text.path, drawing.path, deletion.path}},
        {"   ", {text.path, drawing.path, deletion.path}},
        {"harbour at dawn", {text.path}},   // letter case
        {" Gulls ", {text.path, drawing.path, deletion.path}}, // the breadcrumb, trimmed
        {f.shotID.text().substr(0, 8).c_str(), {}}, // nor the record id
        {"A\nB", {}},                       // nor the current content
        {"nothing like this", {}},
    };
    for (const Row &row : rows) {
        std::vector<std::string> found;
        for (const SyncConflict &c : visibleConflicts(review, all, QString::fromUtf8(row.query)))
            found.push_back(c.path);
        EXPECT_EQ(found, row.found) << '"' << row.query << '"';
    }
}
