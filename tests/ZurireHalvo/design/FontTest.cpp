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

namespace {
// How many lines a wrapping text item draws `text` in at `width`.
int linesAt(const QString &text, const QFont &font, double width)
{
    QString laid = text;
    laid.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

struct ElideCase {
    const char *name;
    QString text;
    double width;
    int lines;
};
} // namespace

TEST(Fonts, LineLimitedTextsStopAtTheirLastLineWithAnEllipsis)
{
    registerFonts();
    QFont title = font(TextStyle::Title);
    title.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    QString mixed;
    while (mixed.size() < 1250)
        mixed += QStringLiteral("镜头 shot 拍摄记录 take ");
    const QString unbroken(300, u'm');
    const ElideCase cases[] = {
        {"mixed Chinese and English", mixed, 430, 2},
        {"one long word", unbroken, 430, 2},
        {"three lines", mixed, 250, 3},
        {"explicit breaks", QStringLiteral("first\nsecond\nthird"), 430, 2},
    };
    for (const ElideCase &c : cases) {
        const QString shown = elideToLines(c.text, title, c.width, c.lines);
        EXPECT_EQ(linesAt(shown, title, c.width), c.lines) << c.name;
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << c.name;
        EXPECT_TRUE(c.text.startsWith(shown.left(shown.size() - 1).trimmed())) << c.name;
    }
    // what fits stays whole; no limit or no width means the whole text
    for (const QString &text : {QStringLiteral("Short title"), QStringLiteral("a\nb")})
        EXPECT_EQ(elideToLines(text, title, 430, 2), text);
    EXPECT_EQ(elideToLines(mixed, title, 430, 0), mixed);
    EXPECT_EQ(elideToLines(mixed, title, 0, 2), mixed);
}

// A long text is laid out by its start only; what it shows is what laying out all of it shows.
TEST(Fonts, LongTextsShowWhatTheWholeTextShows)
{
    registerFonts();
    const QFont title = font(TextStyle::Title);
    const auto repeated = [](const QString &piece, int times) {
        QString text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const ElideCase cases[] = {
        {"words", repeated(QStringLiteral("镜头 shot 拍摄记录 take "), 400), 430, 2},
        {"one unbroken word", QString(6000, u'm'), 430, 2},
        {"Chinese only", repeated(QStringLiteral("拍摄记录"), 1500), 300, 3},
        {"narrow", repeated(QStringLiteral("ab "), 2000), 40, 2},
        {"a break past the laid-out start", QString(3000, u'x') + QStringLiteral("\nrest"), 430, 2},
        {"a break in the last line", repeated(QStringLiteral("take "), 20) + QStringLiteral("\n") + QString(3000, u'y'), 430, 2},
        {"clusters across the first cut", repeated(QStringLiteral("\U0001F44D\U0001F3FD "), 1000), 430, 2},
        {"short", QStringLiteral("Short title"), 430, 2},
    };
    for (const ElideCase &c : cases)
        for (qsizetype head : {qsizetype(1), qsizetype(255), qsizetype(256), qsizetype(1000)})
            EXPECT_EQ(elideToLinesFrom(c.text, title, c.width, c.lines, head).text,
                      elideToLinesFrom(c.text, title, c.width, c.lines, c.text.size()).text)
                << c.name << " from " << head;
}

// Typing on at the end of a cut text leaves the cut as it was; a change in what was laid out,
// or a line break added past it, does not.
TEST(Fonts, ACutHoldsForTextsThatStartAlike)
{
    registerFonts();
    const QFont title = font(TextStyle::Title);
    QString words;
    while (words.size() < 2000)
        words += QStringLiteral("镜头 shot 拍摄记录 take ");
    const ElidedLines cut = elideToLinesFrom(words, title, 430, 2, 256);
    ASSERT_LT(cut.laidOut, words.size());
    const QString typedOn = words + QStringLiteral("more");
    EXPECT_TRUE(cut.holdsFor(words, typedOn));
    EXPECT_EQ(elideToLines(typedOn, title, 430, 2), cut.text);
    QString changed = words;
    changed[3] = u'X';
    EXPECT_FALSE(cut.holdsFor(words, changed));
    EXPECT_FALSE(cut.holdsFor(words, words + QStringLiteral("\nnext")));
    const QString shortText = QStringLiteral("Short");
    EXPECT_FALSE(elideToLinesFrom(shortText, title, 430, 2, 256).holdsFor(shortText, shortText + u'x'));
}
