#include "HalvoType.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <set>

using namespace halvo::design;

namespace {
// The families that actually draw `text` in `font`, after Qt's fallback.
std::set<QString> drawingFamilies(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::set<QString> families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families.insert(run.rawFont().familyName());
    return families;
}
} // namespace

TEST(Fonts, TheFourInterFacesAreRegistered)
{
    EXPECT_GE(registerFonts(), 0); // a second call does nothing more
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Inter")));
    for (TextStyle style : {TextStyle::Body, TextStyle::Label, TextStyle::Emphasis}) {
        const QFontInfo info(font(style));
        EXPECT_EQ(info.family(), QStringLiteral("Inter"));
        EXPECT_EQ(info.weight(), font(style).weight());
    }
}

TEST(Fonts, ChineseDrawsInSimplifiedChineseNotTheJapaneseFallback)
{
    // 令 返 骨 have different forms in the Japanese and the Simplified Chinese face.
    for (TextStyle style : {TextStyle::Title, TextStyle::Body, TextStyle::Caption}) {
        const std::set<QString> families = drawingFamilies(font(style), QStringLiteral("令返骨 镜头厂商 Lens"));
        EXPECT_TRUE(families.count(QStringLiteral("Inter"))) << "Latin stays in Inter";
        EXPECT_TRUE(families.count(QStringLiteral("Noto Sans CJK SC")));
        for (const QString &f : families)
            EXPECT_FALSE(f.contains(QStringLiteral("JP"))) << f.toStdString();
    }
}
