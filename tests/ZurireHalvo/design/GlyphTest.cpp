#include "HalvoGlyph.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace halvo::design;

TEST(HalvoGlyph, SixteenCasesWithTheirFileStems)
{
    const char *expected[][2] = {
        {"library", "notebook-pen"}, {"search", "search"},      {"calendar", "calendar-days"},
        {"settings", "settings"},    {"back", "arrow-left"},    {"next", "arrow-right"},
        {"home", "house"},           {"updates", "bell"},       {"undo", "undo-2"},
        {"save", "check"},           {"more", "ellipsis"},      {"add", "plus"},
        {"returnToShot", "corner-up-left"}, {"schedule", "list-ordered"}, {"shot", "clapperboard"},
        {"export", "file-down"},
    };
    ASSERT_EQ(glyphTable().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(glyphTable()[i].caseName, expected[i][0]);
        EXPECT_EQ(glyphTable()[i].rawValue, expected[i][1]);
        // every glyph ships as our own artwork
        EXPECT_TRUE(QFile::exists(glyphResourcePath(expected[i][1]))) << expected[i][1];
    }
}

TEST(HalvoGlyph, RawValueLookupIsExact)
{
    EXPECT_EQ(glyphFromRawValue("check"), Glyph::Save);
    EXPECT_EQ(glyphFromRawValue("Check"), std::nullopt);
    EXPECT_EQ(glyphFromRawValue("halvo-check"), std::nullopt);
    EXPECT_EQ(glyphFromRawValue(""), std::nullopt);
}

TEST(HalvoGlyph, SemanticTranslationOfPlatformSymbolNames)
{
    struct Row {
        const char *symbol;
        std::optional<Glyph> glyph;
    };
    const Row rows[] = {
        {"books.vertical", Glyph::Library}, {"magnifyingglass", Glyph::Search}, {"calendar", Glyph::Calendar},
        {"gearshape", Glyph::Settings}, {"chevron.left", Glyph::Back}, {"chevron.right", Glyph::Next},
        {"house", Glyph::Home}, {"bell", Glyph::Updates}, {"bell.badge", Glyph::Updates},
        {"arrow.uturn.backward", Glyph::Undo}, {"checkmark", Glyph::Save}, {"ellipsis", Glyph::More},
        {"ellipsis.circle", Glyph::More}, {"plus", Glyph::Add}, {"square.and.arrow.up", Glyph::Export},
        {"", std::nullopt}, {"bell.badge.fill", std::nullopt}, {"Bell", std::nullopt},
        {"plus.circle", std::nullopt}, {"list-ordered", std::nullopt}, {"clapperboard", std::nullopt},
        {"corner-up-left", std::nullopt},
    };
    for (const Row &r : rows)
        EXPECT_EQ(semanticGlyph(r.symbol), r.glyph) << '"' << r.symbol << '"';
}

TEST(HalvoGlyph, QmlFacadeAndImageSources)
{
    HalvoGlyph g;
    EXPECT_EQ(g.allGlyphs().size(), 16);
    EXPECT_EQ(g.fromRawValue(QStringLiteral("check")), QStringLiteral("save"));
    EXPECT_EQ(g.fromRawValue(QStringLiteral("CHECK")), QString());
    EXPECT_EQ(g.semantic(QStringLiteral("bell.badge")), QStringLiteral("updates"));
    EXPECT_EQ(g.glyphSource(QStringLiteral("back"), QColor("#29342D")), QStringLiteral("image://halvo/glyph/arrow-left/29342d"));
    EXPECT_EQ(g.glyphSource(QStringLiteral("nope"), QColor("#29342D")), QString());
    EXPECT_EQ(g.symbolSource(QStringLiteral("doc.text"), QColor(255, 0, 0, 128)), QStringLiteral("image://halvo/symbol/doc.text/80ff0000"));
    EXPECT_EQ(g.symbolSource(QStringLiteral("../x"), QColor("#000000")), QString());
}
