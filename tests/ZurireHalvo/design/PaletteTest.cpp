#include "Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace halvo::design;

namespace {
std::string hex(Rgb c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}
double rounded(double v)
{
    return std::round(v * 100) / 100;
}
} // namespace

TEST(Palette, EveryColourHasItsExactLightAndDarkValue)
{
    struct Row {
        const char *name, *light, *dark;
    };
    const Row rows[] = {
        {"ink", "#29342D", "#EEF0E8"},        {"canvas", "#F6F4EE", "#20231F"},
        {"card", "#FEFDF9", "#292D28"},       {"rule", "#D8DCD3", "#4B5348"},
        {"controlLine", "#7B8474", "#7B8474"}, {"navigation", "#EEEFE9", "#252923"},
        {"button", "#E6EAE1", "#373F34"},     {"hover", "#E6EAE1", "#424B3E"},
        {"selected", "#E6EBDD", "#3E4A39"},   {"muted", "#626A63", "#BDC5B7"},
        {"tint", "#EEEFE9", "#30372D"},       {"completed", "#38634A", "#AFD0B4"},
        {"link", "#3F4A42", "#C0CFB6"},       {"danger", "#A1443C", "#EDABA0"},
        {"warning", "#805D23", "#E0C38D"},
    };
    ASSERT_EQ(colorTable().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const ColorEntry &e = colorTable()[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(e.name, rows[i].name);
        EXPECT_EQ(hex(colorValue(e.role, Appearance::Light)), rows[i].light);
        EXPECT_EQ(hex(colorValue(e.role, Appearance::Dark)), rows[i].dark);
    }
    EXPECT_EQ(hex(editorInkValue(Appearance::Light)), "#29342D");
    EXPECT_EQ(hex(editorInkValue(Appearance::Dark)), "#EEF0E8");
}

TEST(Palette, ContrastRulesHoldInBothAppearances)
{
    for (const ContrastFailure &f : contrastFailures())
        ADD_FAILURE() << f.rule << ": " << colorTable()[std::size_t(f.foreground)].name << " on "
                      << colorTable()[std::size_t(f.background)].name << (f.appearance == Appearance::Dark ? " (dark) " : " (light) ")
                      << f.value;
}

TEST(Palette, ContrastFiguresMatchTheQuotedTightestPairs)
{
    using R = ColorRole;
    auto ratio = [](R a, R b, Appearance ap) { return rounded(contrastRatio(colorValue(a, ap), colorValue(b, ap))); };
    EXPECT_DOUBLE_EQ(ratio(R::Muted, R::Button, Appearance::Light), 4.58);
    EXPECT_DOUBLE_EQ(ratio(R::Danger, R::Hover, Appearance::Dark), 4.74);
    EXPECT_DOUBLE_EQ(ratio(R::Canvas, R::Ink, Appearance::Light), 11.76);
    EXPECT_DOUBLE_EQ(ratio(R::Canvas, R::Ink, Appearance::Dark), 13.82);
    EXPECT_DOUBLE_EQ(ratio(R::ControlLine, R::Canvas, Appearance::Light), 3.54);
    EXPECT_DOUBLE_EQ(ratio(R::ControlLine, R::Card, Appearance::Light), 3.82);
    EXPECT_DOUBLE_EQ(ratio(R::ControlLine, R::Canvas, Appearance::Dark), 4.08);
    EXPECT_DOUBLE_EQ(ratio(R::ControlLine, R::Card, Appearance::Dark), 3.60);

    // Text pairs are the tightest there are: no other pair in the rule is lower.
    double lightMin = 100, darkMin = 100;
    for (R fg : {R::Ink, R::Muted, R::Link, R::Completed, R::Warning, R::Danger})
        for (R bg : {R::Canvas, R::Card, R::Navigation, R::Button, R::Selected, R::Hover}) {
            lightMin = std::min(lightMin, contrastRatio(colorValue(fg, Appearance::Light), colorValue(bg, Appearance::Light)));
            darkMin = std::min(darkMin, contrastRatio(colorValue(fg, Appearance::Dark), colorValue(bg, Appearance::Dark)));
        }
    EXPECT_DOUBLE_EQ(rounded(lightMin), 4.58);
    EXPECT_DOUBLE_EQ(rounded(darkMin), 4.74);
}

TEST(Palette, LuminanceAndContrastFollowTheSrgbFormula)
{
    EXPECT_DOUBLE_EQ(relativeLuminance({0, 0, 0}), 0.0);
    EXPECT_NEAR(relativeLuminance({255, 255, 255}), 1.0, 1e-12);
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_DOUBLE_EQ(contrastRatio({10, 20, 30}, {200, 210, 220}), contrastRatio({200, 210, 220}, {10, 20, 30}));
    // The linear branch below 0.04045 (channel 10 = 0.0392) and the power branch above it.
    EXPECT_NEAR(relativeLuminance({10, 10, 10}), (10 / 255.0) / 12.92, 1e-12);
    EXPECT_NEAR(relativeLuminance({11, 11, 11}), std::pow((11 / 255.0 + 0.055) / 1.055, 2.4), 1e-12);
}

TEST(Palette, AppearanceSettingResolution)
{
    struct Row {
        const char *setting;
        int portal, lightness;
        Appearance expected;
    };
    const Row rows[] = {
        {"light", 1, 10, Appearance::Light}, // explicit setting wins over the desktop
        {"dark", 2, 250, Appearance::Dark},
        {"system", 1, 250, Appearance::Dark}, // portal: prefer dark
        {"system", 2, 10, Appearance::Light}, // portal: prefer light
        {"system", 0, 30, Appearance::Dark},  // no preference: the window colour decides
        {"system", 0, 240, Appearance::Light},
        {"system", 0, -1, Appearance::Light}, // nothing known
        {"", 0, -1, Appearance::Light},
    };
    for (const Row &r : rows)
        EXPECT_EQ(resolveAppearance(r.setting, r.portal, r.lightness), r.expected) << r.setting << " " << r.portal;
}

TEST(Palette, SingletonSwitchesEveryValueWithoutNewObjects)
{
    Palette palette(nullptr);
    int changes = 0;
    QObject::connect(&palette, &Palette::changed, [&] { ++changes; });
    EXPECT_EQ(palette.ink(), QColor("#29342D"));
    EXPECT_EQ(palette.controlLine(), QColor("#7B8474"));
    palette.setDark(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(palette.ink(), QColor("#EEF0E8"));
    EXPECT_EQ(palette.editorInk(), QColor("#EEF0E8"));
    EXPECT_EQ(palette.controlLine(), QColor("#7B8474"));
    palette.setDark(true); // no change, no signal
    EXPECT_EQ(changes, 1);
    palette.applySetting(QStringLiteral("light"));
    EXPECT_EQ(palette.canvas(), QColor("#F6F4EE"));
    EXPECT_EQ(changes, 2);
}

TEST(Palette, SystemAppearanceFollowsTheDesktopScheme)
{
    Palette palette(nullptr);
    palette.applySetting(QStringLiteral("system"));
    palette.setDesktopColorScheme(1);
    EXPECT_TRUE(palette.dark());
    palette.setDesktopColorScheme(2);
    EXPECT_FALSE(palette.dark());
    palette.applySetting(QStringLiteral("dark")); // an explicit setting ignores the desktop
    palette.setDesktopColorScheme(2);
    EXPECT_TRUE(palette.dark());
    palette.setDesktopColorScheme(1);
    palette.applySetting(QStringLiteral("light"));
    EXPECT_FALSE(palette.dark());
    // An appearance chosen through `dark` is as explicit: the desktop changing its scheme later
    // does not switch it back.
    palette.setDark(true);
    palette.setDesktopColorScheme(2);
    EXPECT_TRUE(palette.dark());
    palette.setDark(false);
    palette.setDesktopColorScheme(1);
    EXPECT_FALSE(palette.dark());
}
