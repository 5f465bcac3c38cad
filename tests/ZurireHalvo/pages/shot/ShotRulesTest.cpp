#include "DrawingModels.h"
#include "ShotLayouts.h"
#include "ShotRules.h"
#include "StoryboardFrame.h"

#include <QImage>
#include <QPainter>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace halvo;
using namespace halvo::pages;

namespace {

Parameters params(std::initializer_list<std::pair<const char *, const char *>> values)
{
    Parameters p;
    for (const auto &[key, value] : values)
        p.set(key, value);
    return p;
}

TEST(ParameterSummary, TheSixKeysInOrderWithoutEmptyParts)
{
    struct Case { Parameters p; const char *summary; };
    const Case cases[] = {
        {params({}), ""},
        {params({{"manufacturer", ""}, {"focal", ""}, {"aperture", ""}, {"iso", ""}, {"resolution", ""}, {"fps", ""}}), ""},
        {params({{"iso", "800"}}), "ISO 800"},
        {params({{"fps", "25"}}), "25 fps"},
        {params({{"manufacturer", "ARRI"}, {"focal", "35mm"}, {"fps", "24"}}), "ARRI · 35mm · 24 fps"},
        {params({{"iso", " "}}), "ISO  "},
        {params({{"lut", "Rec709"}, {"wb", "5600K"}, {"aperture", "T2.8"}}), "T2.8"},
        {params({{"resolution", "4K"}, {"manufacturer", "Sony"}, {"aperture", "f/4"}}), "Sony · f/4 · 4K"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parameterSummary(c.p), QString::fromUtf8(c.summary));
}

TEST(ShotRules, TakeNumbersStarsAndWholeNumbers)
{
    EXPECT_EQ(takeNumberText(7), QStringLiteral("Take 07"));
    EXPECT_EQ(takeNumberText(12), QStringLiteral("Take 12"));
    EXPECT_EQ(takeNumberText(123), QStringLiteral("Take 123"));

    struct Star { int current, pressed, after; };
    for (const Star &s : {Star{3, 3, 0}, Star{3, 5, 5}, Star{0, 1, 1}, Star{5, 5, 0}, Star{1, 4, 4}})
        EXPECT_EQ(starsAfterPress(s.current, s.pressed), s.after) << s.current << " " << s.pressed;

    struct Number { const char *text; std::optional<std::int64_t> value; };
    for (const Number &n : {Number{"12", 12}, Number{" 7 ", 7}, Number{"-5", -5}, Number{"0", 0},
                            Number{"abc", std::nullopt}, Number{"", std::nullopt}, Number{"1,000", std::nullopt},
                            Number{"4.5", std::nullopt}})
        EXPECT_EQ(parseWholeNumber(QString::fromUtf8(n.text)), n.value) << n.text;

    struct Minutes { std::int64_t in, out; };
    for (const Minutes &m : {Minutes{0, 1}, Minutes{-3, 1}, Minutes{45, 45}, Minutes{10080, 10080}, Minutes{10081, 10080}})
        EXPECT_EQ(clampDuration(m.in), m.out);
}

TEST(ShotRules, SecondsRuleMovesToTheNextWholeMinute)
{
    qputenv("TZ", "UTC");
    struct Case { QDateTime in, out; };
    const QDate day(2026, 5, 6);
    const Case cases[] = {
        {QDateTime(day, QTime(14, 5, 42)), QDateTime(day, QTime(14, 6, 0))},
        {QDateTime(day, QTime(14, 5, 0)), QDateTime(day, QTime(14, 5, 0))},
        {QDateTime(day, QTime(14, 5, 0, 500)), QDateTime(day, QTime(14, 5, 0, 500))}, // fraction kept
        {QDateTime(day, QTime(10, 15, 37)), QDateTime(day, QTime(10, 16, 0))},
        {QDateTime(day, QTime(23, 59, 30)), QDateTime(day.addDays(1), QTime(0, 0, 0))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(secondsRule(c.in), c.out) << c.in.toString(Qt::ISODateWithMs).toStdString();
}

TEST(StoryboardGeometry, FrameClampAndZoom)
{
    const QRectF wide = storyboardFrame(QSizeF(400, 100));
    EXPECT_NEAR(wide.width(), 177.78, 0.01);
    EXPECT_EQ(wide.height(), 100);
    EXPECT_NEAR(wide.x(), (400 - 177.78) / 2, 0.01) << "centred horizontally";
    const QRectF tall = storyboardFrame(QSizeF(160, 400));
    EXPECT_EQ(tall.width(), 160);
    EXPECT_EQ(tall.height(), 90);
    EXPECT_EQ(tall.y(), 155) << "centred vertically";

    struct Clamp { double in, out; };
    for (const Clamp &c : {Clamp{std::nan(""), 0}, Clamp{-0.1, 0}, Clamp{1.2, 1}, Clamp{0.25, 0.25}, Clamp{1, 1}})
        EXPECT_EQ(clampFraction(c.in), c.out) << c.in;

    double zoom = 1;
    for (int i = 0; i < 3; ++i)
        zoom = zoomIn(zoom);
    EXPECT_EQ(zoomText(zoom), QStringLiteral("250%"));
    EXPECT_EQ(zoomIn(4), 4);
    EXPECT_EQ(zoomOut(1), 1);
    EXPECT_EQ(viewerBaseWidth(1000, 400), (400 - 32) * 16 / 9.0);
    EXPECT_EQ(viewerBaseWidth(600, 900), 568);
}

TEST(StoryboardPainting, AOnePointStrokeIsATwoPointDot)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Stroke dot = Stroke::make({{0.5, 0.5}});
    Stroke line = Stroke::make({{0.1, 0.2}, {0.3, 0.2}});
    Stroke empty = Stroke::make({});
    paintStrokes(painter, {dot, line, empty}, QRectF(0, 0, 200, 100), Qt::black);
    painter.end();
    EXPECT_LT(qGray(image.pixel(100, 50)), 128) << "the dot at its fraction of the frame";
    EXPECT_EQ(qGray(image.pixel(103, 50)), 255) << "2 pt across, no more";
    EXPECT_LT(qGray(image.pixel(40, 20)), 128) << "the line";
    EXPECT_EQ(qGray(image.pixel(40, 24)), 255);
}

TEST(DrawingSheet, StrokesUndoAndClear)
{
    DrawingSheetModel sheet;
    Stroke saved = Stroke::make({{0.2, 0.2}, {0.4, 0.4}});
    sheet.load(QVariant::fromValue(StrokeList{{saved}}));
    EXPECT_FALSE(sheet.canUndo()) << "loaded strokes cannot be undone one by one";
    EXPECT_TRUE(sheet.canClear());

    sheet.addPoint(100, 50, 200, 100); // a click without movement
    sheet.endStroke();
    ASSERT_EQ(sheet.strokes().size(), 2u);
    EXPECT_EQ(sheet.strokes()[1].points, (std::vector<Point>{{0.5, 0.5}}));

    sheet.addPoint(-20, 50, 200, 100); // dragged past the edges
    sheet.addPoint(250, 120, 200, 100);
    sheet.endStroke();
    EXPECT_EQ(sheet.strokes()[2].points, (std::vector<Point>{{0, 0.5}, {1, 1}}));

    sheet.endStroke(); // a release without points adds nothing
    EXPECT_EQ(sheet.strokes().size(), 3u);

    sheet.clear();
    EXPECT_TRUE(sheet.strokes().empty());
    EXPECT_FALSE(sheet.canClear());
    sheet.undo();
    EXPECT_EQ(sheet.strokes().size(), 3u) << "undo brings the cleared strokes back";
    sheet.undo();
    EXPECT_EQ(sheet.strokes().size(), 2u) << "then removes the last stroke";
    EXPECT_EQ(sheet.committed().value<StrokeList>().strokes.front(), saved) << "loaded strokes keep their ids";

    sheet.addPoint(10, 10, 200, 100);
    EXPECT_EQ(sheet.shown().value<StrokeList>().strokes.size(), 3u) << "the stroke in progress is shown";
    EXPECT_EQ(sheet.committed().value<StrokeList>().strokes.size(), 2u) << "but not saved";

    sheet.load(QVariant::fromValue(StrokeList{{saved}}));
    EXPECT_FALSE(sheet.canUndo()) << "every opening starts with an empty history";
}

// Children of fixed heights; the measured width of each is recorded.
struct Fixed {
    std::vector<double> heights;
    mutable std::vector<double> widths;
    design::Children children() const
    {
        design::Children c;
        c.count = int(heights.size());
        c.idealWidth = [](int) { return 100.0; };
        c.heightAt = [this](int i, double w) {
            widths.push_back(w);
            return heights[std::size_t(i)];
        };
        return c;
    }
};

TEST(ShotPlanLayoutGeometry, TwoColumnsFromTheBreakpoint)
{
    const Fixed three{{100, 400, 150}, {}};
    EXPECT_EQ(shotPlanSize(three.children(), 764, 24, 764), (design::Size{764, 400}));
    EXPECT_EQ(three.widths.back(), 370) << "(764 - 24) / 2";
    EXPECT_EQ(shotPlanSize(three.children(), 763, 24, 764), (design::Size{763, 100 + 400 + 150 + 48}));
    EXPECT_EQ(shotPlanSize(three.children(), std::nullopt, 24, 764), (design::Size{1120, 400}));
    EXPECT_EQ(three.widths.back(), 548);
    EXPECT_EQ(shotPlanSize(Fixed{{100, 50, 300}, {}}.children(), 1000, 24, 764).height, 100 + 24 + 300)
        << "the left column is the taller";
    EXPECT_EQ(shotPlanSize(three.children(), 0, 24, 764).width, 1) << "raised to 1";

    const auto two = shotPlanFrames(three.children(), {10, 20, 764, 0}, 24, 764);
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[0], (design::Frame{10, 20, 370, 100}));
    EXPECT_EQ(two[1], (design::Frame{10 + 370 + 24, 20, 370, 400}));
    EXPECT_EQ(two[2], (design::Frame{10, 20 + 100 + 24, 370, 150}));
    const auto one = shotPlanFrames(three.children(), {0, 0, 763, 0}, 24, 764);
    EXPECT_EQ(one[1], (design::Frame{0, 124, 763, 400}));
    EXPECT_EQ(one[2], (design::Frame{0, 548, 763, 150}));

    for (const Fixed &other : {Fixed{{100, 200}, {}}, Fixed{{1, 2, 3, 4}, {}}}) {
        EXPECT_EQ(shotPlanSize(other.children(), 900, 24, 764), (design::Size{}));
        EXPECT_TRUE(shotPlanFrames(other.children(), {0, 0, 900, 0}, 24, 764).empty());
    }
}

TEST(TakeColumnsGeometry, SideBySideFromTheBreakpoint)
{
    const Fixed two{{300, 500}, {}};
    EXPECT_EQ(takeColumnsSize(two.children(), 760, 280, 760, 24), (design::Size{760, 500}));
    const auto wide = takeColumnsFrames(two.children(), {0, 0, 760, 0}, 280, 760, 24);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], (design::Frame{0, 0, 456, 300}));
    EXPECT_EQ(wide[1], (design::Frame{480, 0, 280, 500}));
    EXPECT_EQ(takeColumnsSize(two.children(), 759, 280, 760, 24), (design::Size{759, 300 + 500 + 24}));
    const auto narrow = takeColumnsFrames(two.children(), {0, 0, 759, 0}, 280, 760, 24);
    EXPECT_EQ(narrow[1], (design::Frame{0, 324, 759, 500}));
    EXPECT_EQ(takeColumnsSize(two.children(), std::nullopt, 280, 760, 24).width, 992);
    EXPECT_NE(std::find(two.widths.end() - 2, two.widths.end(), 280), two.widths.end())
        << "992 is above the breakpoint: side by side";
    for (const Fixed &other : {Fixed{{100}, {}}, Fixed{{1, 2, 3}, {}}}) {
        EXPECT_EQ(takeColumnsSize(other.children(), 900, 280, 760, 24), (design::Size{}));
        EXPECT_TRUE(takeColumnsFrames(other.children(), {0, 0, 900, 0}, 280, 760, 24).empty());
    }
}

} // namespace
