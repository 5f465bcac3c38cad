#include "HalvoGlyph.h"

#include <gtest/gtest.h>

using namespace halvo::design;

TEST(GlyphRendering, ShapeIsFilledWithTheRequestedColourOnly)
{
    const QImage image = renderTinted(glyphResourcePath("plus"), QSize(40, 40), QColor("#A1443C"));
    ASSERT_FALSE(image.isNull());
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 255) {
                ++opaque;
                EXPECT_EQ(c.rgb(), QColor("#A1443C").rgb());
            }
        }
    EXPECT_GT(opaque, 40);
    EXPECT_EQ(image.pixelColor(20, 20).alpha(), 255); // the cross's centre
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
}

TEST(GlyphRendering, ProviderAnswersEveryGlyphAndAnEmptySquareOtherwise)
{
    TintedGlyphProvider provider;
    QSize size;
    for (const GlyphEntry &e : glyphTable()) {
        const QImage image = provider.requestImage(QStringLiteral("glyph/%1/29342d").arg(QString::fromLatin1(e.rawValue.data(), qsizetype(e.rawValue.size()))),
                                                   &size, QSize(20, 20));
        EXPECT_EQ(size, QSize(20, 20));
        bool drawn = false;
        for (int y = 0; y < 20 && !drawn; ++y)
            for (int x = 0; x < 20 && !drawn; ++x)
                drawn = image.pixelColor(x, y).alpha() > 0;
        EXPECT_TRUE(drawn) << e.rawValue;
    }
    // Unknown, malformed and path-like ids draw nothing but keep the frame.
    for (const char *id : {"glyph/missing/000000", "glyph/../x/000000", "nonsense", "symbol/no.such.symbol/000000"}) {
        const QImage image = provider.requestImage(QString::fromLatin1(id), &size, QSize());
        EXPECT_EQ(image.size(), QSize(20, 20)) << id;
        EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0) << id;
    }
    // A symbol without its own artwork uses the glyph it translates to.
    const QImage bell = provider.requestImage(QStringLiteral("symbol/bell.badge/000000"), &size, QSize(20, 20));
    EXPECT_EQ(bell, provider.requestImage(QStringLiteral("glyph/bell/000000"), &size, QSize(20, 20)));
}

TEST(GlyphRendering, BrandMarkIsTintedAndKeepsItsAspectRatio)
{
    TintedGlyphProvider provider;
    QSize size;
    const QImage mark = provider.requestImage(QStringLiteral("brand/ZurireMark/eef0e8"), &size, QSize(64, 32));
    ASSERT_EQ(mark.size(), QSize(64, 32));
    int opaque = 0;
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x) {
            const QColor c = mark.pixelColor(x, y);
            if (c.alpha() == 255) {
                ++opaque;
                EXPECT_EQ(c.rgb(), QColor("#EEF0E8").rgb());
                EXPECT_GE(x, 16); // the square picture is centred in the wide frame
                EXPECT_LT(x, 48);
            }
        }
    EXPECT_GT(opaque, 50);
}
