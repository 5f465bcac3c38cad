#include "LineDiff.h"
#include "StrokeCanvas.h"
#include "SyncPreview.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

using pages::insertedLines;

TEST(LineDiff, MarksOnlyInsertedLinesOfAMinimalScript)
{
    struct Case {
        QStringList from, to;
        std::vector<bool> inserted;
    };
    const std::vector<Case> cases = {
        {{"A", "B", "C"}, {"A", "X", "C"}, {false, true, false}},
        {{"A", "B", "C"}, {"A", "B", "C"}, {false, false, false}},
        {{"A"}, {"B"}, {true}},
        {{""}, {"A", "", "B"}, {true, false, true}},
        {{"A", "B"}, {"B"}, {false}},                       // removals are not reported
        {{"A", "B", "C", "D"}, {"X", "A", "C", "Y"}, {true, false, false, true}},
        {{"B", "A", "B"}, {"A", "B", "A"}, {false, false, true}}, // one of the minimal scripts
        {{"A", "B", "C", "A", "B", "B", "A"}, {"C", "B", "A", "B", "A", "C"}, {false, true, false, false, false, true}},
        {{"x", "x"}, {"x", "x", "x"}, {false, false, true}}, // repeated lines: one comes in
        {{"A", "B"}, {""}, {true}},
        {{}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to.join("|").toStdString());
        const std::vector<bool> got = insertedLines(c.from, c.to);
        EXPECT_EQ(got, c.inserted);
        EXPECT_EQ(std::count(got.begin(), got.end(), true), std::count(c.inserted.begin(), c.inserted.end(), true))
            << "minimal";
    }
    EXPECT_EQ(pages::displayLines(""), QStringList{""});
    EXPECT_EQ(pages::displayLines("a\n\nb"), (QStringList{"a", "", "b"}));
}

TEST(SyncPreview, StrokesFromAValue)
{
    const Uuid id = Uuid::random();
    const SyncValue good = parseJson("[{\"id\":\"" + id.text() + "\",\"points\":[{\"x\":0.1,\"y\":0.2},{\"x\":1,\"y\":0}]},"
                                     "{\"id\":\"" + Uuid::random().text() + "\",\"points\":[]}]");
    const std::vector<Stroke> strokes = pages::strokesIn(good);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].id, id);
    EXPECT_EQ(strokes[0].points[1].x, 1.0);
    for (const char *bad : {"null", "\"text\"", "[{\"id\":\"no\",\"points\":[]}]", "[{\"points\":[]}]",
                            "[{\"id\":\"" "00000000-0000-0000-0000-000000000001" "\",\"points\":[{\"x\":\"1\",\"y\":0}]}]"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(pages::strokesIn(parseJson(bad)).empty());
    }
}

// What a preview canvas paints: each stroke as one open path, so a single point leaves no mark.
TEST(StrokeCanvas, PaintsPathsAndNoMarkForASinglePoint)
{
    const auto painted = [](const std::vector<Stroke> &strokes, QPoint at) {
        pages::StrokeCanvas canvas;
        canvas.setSize(QSizeF(200, 100));
        canvas.setStrokes(QVariant::fromValue(pages::StrokeList{strokes}));
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        canvas.paint(&painter);
        painter.end();
        int marked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                marked += qAlpha(image.pixel(x, y)) > 0;
        return std::pair(marked, qAlpha(image.pixel(at)) > 0);
    };
    const Stroke dot = Stroke::make({{0.5, 0.5}});
    const Stroke line = Stroke::make({{0.1, 0.2}, {0.3, 0.2}});
    EXPECT_EQ(painted({dot}, {100, 50}), std::pair(0, false)) << "one point: nothing painted";
    EXPECT_EQ(painted({Stroke::make({})}, {100, 50}), std::pair(0, false)) << "no points: nothing painted";
    const auto [lineMarks, onLine] = painted({line}, {40, 20});
    EXPECT_GT(lineMarks, 0);
    EXPECT_TRUE(onLine) << "points scaled by the canvas's width and height";
    EXPECT_EQ(painted({dot, line}, {100, 50}), std::pair(lineMarks, false)) << "the line alone";
    pages::StrokeCanvas canvas;
    canvas.setStrokes(QVariant::fromValue(pages::StrokeList{{dot, line}}));
    EXPECT_EQ(canvas.count(), 2) << "the title's count is of every stroke";
}

TEST(SyncPreview, ComparisonBoxes)
{
    const SyncReview review(Library{}, {}, true);
    const SyncValue current = "A\nB\nC", version = "A\nX\nC";
    const QVariantMap removed = pages::comparisonOf(review, "/notes", current, version, true, "Current");
    const QVariantList rows = removed.value("rows").toList();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].toMap().value("marker").toString(), QString(QChar(0x2212)));
    EXPECT_EQ(rows[0].toMap().value("marker").toString(), " ");
    EXPECT_FALSE(rows[2].toMap().value("changed").toBool());
    const QVariantMap added = pages::comparisonOf(review, "/notes", version, current, false, "Version");
    EXPECT_EQ(added.value("rows").toList()[1].toMap().value("marker").toString(), "+");
    EXPECT_EQ(added.value("note").toString(), "");

    const QVariantMap same = pages::comparisonOf(review, "/notes", current, current, true, "Current");
    EXPECT_EQ(same.value("note").toString(), "same");
    EXPECT_EQ(same.value("noteText").toString(), "Same as current content");
    for (const QVariant &row : same.value("rows").toList())
        EXPECT_FALSE(row.toMap().value("changed").toBool());

    const QVariantMap empty = pages::comparisonOf(review, "/notes", SyncValue("a\n\nb"), SyncValue("a\nb"), false, "V");
    EXPECT_EQ(empty.value("rows").toList()[1].toMap().value("text").toString(), " ") << "an empty line keeps its row";
    EXPECT_TRUE(empty.value("rows").toList()[1].toMap().value("changed").toBool());

    // Different values with one display text: the stored value behind a disclosure.
    const SyncValue one = parseJson("[{\"id\":\"" + Uuid::random().text() + "\",\"points\":[]}]");
    const SyncValue other = parseJson("[{\"id\":\"" + Uuid::random().text() + "\",\"points\":[]}]");
    const QVariantMap raw = pages::comparisonOf(review, "/strokes", one, other, true, "C");
    EXPECT_EQ(raw.value("note").toString(), "raw");
    EXPECT_EQ(raw.value("rawJson").toString().toStdString(), encodeJson(one));
    EXPECT_EQ(raw.value("noteText").toString(), "Display matches; inspect the distinct stored value");
}

} // namespace
} // namespace halvo::test
