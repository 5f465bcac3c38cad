#include "BrandVerification.h"
#include "RunOutcome.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <limits>

using halvo::design::Appearance;
using halvo::design::ColorRole;
using halvo::verify::BrandColors;
using halvo::verify::BrandVerification;
using halvo::verify::shortestDecimal;

namespace {

const QString brandImage = QStringLiteral(":/halvo/ZurireMark.png");

BrandColors tableColors(Appearance a)
{
    using halvo::design::colorValue;
    using halvo::design::toQColor;
    auto c = [a](ColorRole role) { return toQColor(colorValue(role, a)); };
    return {c(ColorRole::Ink), c(ColorRole::Muted), c(ColorRole::Link), c(ColorRole::Completed),
            c(ColorRole::Warning), c(ColorRole::Danger), c(ColorRole::Canvas), c(ColorRole::Card),
            c(ColorRole::Navigation), c(ColorRole::Button), c(ColorRole::Selected), c(ColorRole::Hover),
            c(ColorRole::ControlLine), toQColor(halvo::design::editorInkValue(a))};
}

// The two colours nearest the given ratio against a surface on the way from a colour that holds it
// towards black (or white, when the colour is darker than the surface), at 16-bit precision.
struct Edge {
    QColor holds;  // ratio at or just above the target
    QColor breaks; // the next step, just below it
};

Edge edge(const QColor &color, const QColor &surface, double ratio)
{
    const double lSurface = BrandVerification::luminance(surface);
    const bool lighter = BrandVerification::luminance(color) > lSurface;
    const QRgba64 from = color.rgba64();
    auto at = [&](int t) {
        auto mix = [&](int c) { return quint16(lighter ? c - qint64(c) * t / 65535 : c + qint64(65535 - c) * t / 65535); };
        return QColor::fromRgba64(mix(from.red()), mix(from.green()), mix(from.blue()));
    };
    auto broken = [&](int t) {
        const QColor c = at(t);
        return BrandVerification::contrast(c, surface) < ratio || (BrandVerification::luminance(c) > lSurface) != lighter;
    };
    int low = 0, high = 65535;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (broken(mid))
            high = mid;
        else
            low = mid + 1;
    }
    return {at(low - 1), at(low)};
}

// The colour with its blue raised until its luminance has moved by at least the gap.
QColor withLuminanceGap(const QColor &color, double gap)
{
    QRgba64 rgb = color.rgba64();
    const double start = BrandVerification::luminance(color);
    QColor moved = color;
    while (BrandVerification::luminance(moved) - start < gap) {
        rgb.setBlue(rgb.blue() + 1);
        moved = QColor::fromRgba64(rgb);
    }
    return moved;
}

struct Outcome {
    QString output;
    QString failure; // empty when the run passed
};

Outcome runWith(const QString &image, const BrandVerification::ColorsIn &colors)
{
    const auto outcome = halvo::test::outcomeOf([&] { BrandVerification::run(image, colors); });
    return {QString::fromStdString(outcome.output), QString::fromStdString(outcome.failure)};
}

// The table's colours with one appearance changed.
BrandVerification::ColorsIn changed(Appearance target, const std::function<void(BrandColors &)> &change)
{
    return [target, change](Appearance a) {
        BrandColors colors = tableColors(a);
        if (a == target)
            change(colors);
        return colors;
    };
}

const QRegularExpression passLine(
    QStringLiteral("^PASS: (light|dark) brand text / interaction / status contrast minimum \\d+\\.\\d\\d:1$"));

} // namespace

TEST(BrandContrast, NumbersReadAsTheirShortestDecimal)
{
    const struct {
        double value;
        const char *text;
    } cases[] = {{151, "151.0"}, {430, "430.0"}, {4.5, "4.5"}, {0.1 + 0.2, "0.30000000000000004"}, {1e21, "1e+21"}};
    for (const auto &c : cases)
        EXPECT_EQ(shortestDecimal(c.value), c.text);
}

TEST(BrandContrast, RatiosFollowTheRelativeLuminanceOfSrgb)
{
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x767676), Qt::white, 4.5418},
        {QColor(0x777777), Qt::white, 4.4784},
        {QColor(0x29342D), QColor(0x29342D), 1.0},
        {QColor::fromHsvF(1.0 / 3, 1, 1), Qt::black, 15.304}, // pure green, converted to sRGB first
    };
    for (const auto &c : cases)
        EXPECT_NEAR(BrandVerification::contrast(c.a, c.b), c.ratio, 5e-4) << qPrintable(c.a.name());
    EXPECT_NEAR(BrandVerification::luminance(QColor(0x808080)), 0.21586, 1e-5);
}

TEST(BrandContrast, ThePaletteHoldsInBothAppearancesAndIsSetBack)
{
    Palette &palette = *Palette::instance();
    palette.setAppearance(Appearance::Dark);
    testing::internal::CaptureStdout();
    ASSERT_NO_THROW(BrandVerification::run());
    const QStringList lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(palette.appearance(), Appearance::Dark);
    palette.setAppearance(Appearance::Light);

    ASSERT_EQ(lines.size(), 2) << qPrintable(lines.join('\n'));
    for (const QString &line : lines)
        EXPECT_TRUE(passLine.match(line).hasMatch()) << qPrintable(line);
    EXPECT_TRUE(lines[0].startsWith("PASS: light ")) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].startsWith("PASS: dark ")) << qPrintable(lines[1]);
    // The minimum is the smallest of the 36 text-on-surface ratios, as the colour table has them.
    for (int i = 0; i < 2; ++i) {
        double minimum = std::numeric_limits<double>::infinity();
        const BrandColors colors = tableColors(i ? Appearance::Dark : Appearance::Light);
        for (const QColor *text : {&colors.ink, &colors.muted, &colors.link, &colors.completed, &colors.warning, &colors.danger})
            for (const QColor *surface : {&colors.canvas, &colors.card, &colors.navigation, &colors.button, &colors.selected, &colors.hover})
                minimum = std::min(minimum, halvo::design::contrastRatio(
                    {std::uint8_t(text->red()), std::uint8_t(text->green()), std::uint8_t(text->blue())},
                    {std::uint8_t(surface->red()), std::uint8_t(surface->green()), std::uint8_t(surface->blue())}));
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral(" %1:1").arg(minimum, 0, 'f', 2))) << qPrintable(lines[i]);
    }
}

TEST(BrandContrast, TheMinimumPrintsWithTwoDecimals)
{
    // Muted text just above 4.5 on the darkest light surfaces sets the light minimum.
    const BrandColors light = tableColors(Appearance::Light);
    const QColor muted = edge(light.muted, light.hover, 4.5123).holds;
    ASSERT_NEAR(BrandVerification::contrast(muted, light.hover), 4.5123, 1e-4);
    const Outcome outcome = runWith(brandImage, changed(Appearance::Light, [&](BrandColors &c) {
        c.muted = muted;
        c.button = c.selected = c.hover;
    }));
    EXPECT_TRUE(outcome.failure.isEmpty()) << qPrintable(outcome.failure);
    EXPECT_TRUE(outcome.output.startsWith(
        "PASS: light brand text / interaction / status contrast minimum 4.51:1\n")) << qPrintable(outcome.output);
}

TEST(BrandContrast, ABrokenGuaranteeEndsTheRunWithItsText)
{
    const BrandColors light = tableColors(Appearance::Light);
    const BrandColors dark = tableColors(Appearance::Dark);
    const QColor dimMuted = edge(dark.muted, dark.hover, 4.42).breaks;
    // The only broken pair: muted on hover; every other surface still holds it.
    for (const QColor *surface : {&dark.canvas, &dark.card, &dark.navigation, &dark.button, &dark.selected})
        ASSERT_GE(BrandVerification::contrast(dimMuted, *surface), 4.5);
    const Edge darkBoundary = edge(dark.controlLine, dark.card, 3.0);
    // The light canvas is darker than the card: a lightened control line meets 3.0 there first.
    const Edge lightBoundary = edge(light.controlLine, light.canvas, 3.0);
    ASSERT_LT(BrandVerification::contrast(darkBoundary.holds, dark.card), 3.0 + 1e-4);
    ASSERT_LT(BrandVerification::contrast(lightBoundary.holds, light.canvas), 3.0 + 1e-4);
    const QColor salmon(0xE07060);
    const QColor greyInk(0x777777);

    const struct {
        const char *name;
        QString image;
        BrandVerification::ColorsIn colors;
        int passLines;
        QString failure;
    } cases[] = {
        {"no brand picture", "/nonexistent/ZurireMark.png", tableColors, 0, "Brand resource missing"},
        {"only dark muted on hover", brandImage,
         changed(Appearance::Dark, [&](BrandColors &c) { c.muted = dimMuted; }), 1,
         "dark: muted on hover = " + shortestDecimal(BrandVerification::contrast(dimMuted, dark.hover))},
        {"light danger on every surface reports the last", brandImage,
         changed(Appearance::Light, [&](BrandColors &c) { c.danger = salmon; }), 0,
         "light: danger on hover = " + shortestDecimal(BrandVerification::contrast(salmon, light.hover))},
        {"primary button", brandImage,
         changed(Appearance::Light, [&](BrandColors &c) { c.ink = c.editorInk = greyInk; }), 0,
         "Primary button contrast"},
        {"input boundary after a text failure", brandImage,
         changed(Appearance::Dark, [&](BrandColors &c) {
             c.muted = dimMuted;
             c.controlLine = dark.card;
         }), 1, "Editable input boundary contrast"},
        {"dark input boundary at 3.0 holds", brandImage,
         changed(Appearance::Dark, [&](BrandColors &c) { c.controlLine = darkBoundary.holds; }), 2, ""},
        {"dark input boundary just under 3.0", brandImage,
         changed(Appearance::Dark, [&](BrandColors &c) { c.controlLine = darkBoundary.breaks; }), 1,
         "Editable input boundary contrast"},
        {"light input boundary at 3.0 on the canvas holds", brandImage,
         changed(Appearance::Light, [&](BrandColors &c) { c.controlLine = lightBoundary.holds; }), 2, ""},
        {"light input boundary just under 3.0 on the canvas", brandImage,
         changed(Appearance::Light, [&](BrandColors &c) { c.controlLine = lightBoundary.breaks; }), 0,
         "Editable input boundary contrast"},
        {"light input boundary at 2.99", brandImage,
         changed(Appearance::Light, [&](BrandColors &c) { c.controlLine = edge(c.controlLine, c.card, 2.99).holds; }),
         0, "Editable input boundary contrast"},
        {"editor ink 0.0005 off", brandImage,
         changed(Appearance::Light, [](BrandColors &c) { c.editorInk = withLuminanceGap(c.ink, 0.0005); }), 2, ""},
        {"editor ink 0.0011 off", brandImage,
         changed(Appearance::Dark, [](BrandColors &c) { c.editorInk = withLuminanceGap(c.ink, 0.0011); }), 1,
         "Editor text diverges from family ink"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = runWith(c.image, c.colors);
        EXPECT_EQ(outcome.failure, c.failure);
        const QStringList lines = outcome.output.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.passLines) << qPrintable(outcome.output);
        for (const QString &line : lines)
            EXPECT_TRUE(passLine.match(line).hasMatch()) << qPrintable(line);
        if (c.passLines > 0) {
            EXPECT_TRUE(lines[0].startsWith("PASS: light ")) << qPrintable(lines[0]);
        }
    }
}

TEST(BrandContrast, APictureThatDoesNotDecodeIsMissing)
{
    QTemporaryDir folder;
    QFile fake(folder.filePath("ZurireMark.png"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a picture");
    fake.close();
    const Outcome outcome = runWith(fake.fileName(), tableColors);
    EXPECT_EQ(outcome.failure, "Brand resource missing");
    EXPECT_TRUE(outcome.output.isEmpty());
}
