#include "HalvoGlyph.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QMap>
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

namespace {

// Where a name is used: "file:line".
using Uses = QMap<QString, QStringList>;

QString textOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

int lineAt(const QString &text, qsizetype offset)
{
    return int(text.left(offset).count(u'\n')) + 1;
}

// The text of the block that opens at the first "{" at or after `from`, braces balanced.
QString blockFrom(const QString &text, qsizetype from)
{
    const qsizetype open = text.indexOf(u'{', from);
    int depth = 0;
    for (qsizetype i = open; open >= 0 && i < text.size(); ++i) {
        if (text[i] == u'{')
            ++depth;
        else if (text[i] == u'}' && --depth == 0)
            return text.mid(open, i - open + 1);
    }
    return {};
}

// The literals an expression can give: those it only compares against are left out.
void collectLiterals(QString expression, const QString &where, Uses &into)
{
    static const QRegularExpression compared(QStringLiteral("[!=]==?\\s*\"[^\"]*\"|\"[^\"]*\"\\s*[!=]==?"));
    static const QRegularExpression literal(QStringLiteral("\"([^\"\\n]*)\""));
    expression.remove(compared);
    for (auto m = literal.globalMatch(expression); m.hasNext();) {
        const QString name = m.next().captured(1);
        if (!name.isEmpty())
            into[name].append(where);
    }
}

struct UsedNames {
    Uses glyphs;  // shell glyph case names (HalvoShellIcon, the button styles' `glyph`)
    Uses symbols; // platform symbol names (HalvoSymbol, `symbol` properties, the models' names)
};

// Every glyph and symbol name the program's QML and C++ write out: the literals bound to a
// `glyph` or `symbol` property or a HalvoSymbol's `name` in QML, and in C++ the dotted names
// ("doc.text") and whatever a function named ...Symbol returns.
UsedNames usedNames()
{
    UsedNames used;
    const QString root = QStringLiteral(HALVO_SOURCE_DIR "/src/ZurireHalvo");
    static const QRegularExpression binding(QStringLiteral("\\b(glyph|symbol|symbolName)\\s*:([^\\n,;}]*)"));
    static const QRegularExpression symbolItem(QStringLiteral("\\bHalvoSymbol\\s*\\{"));
    static const QRegularExpression nameBinding(QStringLiteral("\\bname\\s*:([^\\n;}]*)"));
    static const QRegularExpression dotted(QStringLiteral("\"([a-z][a-z0-9]*(?:\\.[a-z0-9]+)+)\""));
    static const QRegularExpression symbolFunction(QStringLiteral("\\w*[Ss]ymbol\\([^)]*\\)\\s*const\\s*\\{"));
    // Dotted literals that name files, settings, text keys or addresses, not symbols.
    static const QRegularExpression notSymbol(QStringLiteral(
        "\\.(json|txt|png|pdf|svg|qml|previous)$|^(org|users|missing|instruction|date)\\."));
    for (QDirIterator it(root, {QStringLiteral("*.qml"), QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                         QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        static const QRegularExpression comment(QStringLiteral("(^|\\s)//[^\\n]*"));
        const QString text = textOf(path).replace(comment, QStringLiteral("\\1"));
        const QString file = path.mid(root.size() + 1);
        auto where = [&](qsizetype offset) { return file + u':' + QString::number(lineAt(text, offset)); };
        if (path.endsWith(u".qml")) {
            for (auto m = binding.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                collectLiterals(match.captured(2), where(match.capturedStart()),
                                match.captured(1) == u"glyph" ? used.glyphs : used.symbols);
            }
            for (auto m = symbolItem.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                const QString block = blockFrom(text, match.capturedStart());
                if (auto n = nameBinding.match(block); n.hasMatch())
                    collectLiterals(n.captured(1), where(match.capturedStart()), used.symbols);
            }
        } else {
            for (auto m = dotted.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                if (!notSymbol.match(match.captured(1)).hasMatch())
                    used.symbols[match.captured(1)].append(where(match.capturedStart()));
            }
            for (auto m = symbolFunction.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                collectLiterals(blockFrom(text, match.capturedEnd() - 1), where(match.capturedStart()), used.symbols);
            }
        }
    }
    return used;
}

} // namespace

// No icon is drawn blank: every name the program uses has its own artwork or a glyph to fall
// back to.
TEST(HalvoGlyph, EveryUsedNameHasArtwork)
{
    const UsedNames used = usedNames();
    // The collector finds what the program is known to use.
    for (const char *known : {"lock", "arrow.right", "text.badge.checkmark", "doc.text", "chevron.down"})
        EXPECT_TRUE(used.symbols.contains(QString::fromLatin1(known))) << known;
    EXPECT_TRUE(used.glyphs.contains(QStringLiteral("add")));

    HalvoGlyph glyph;
    for (auto it = used.glyphs.begin(); it != used.glyphs.end(); ++it)
        EXPECT_FALSE(glyph.rawValue(it.key()).isEmpty())
            << "glyph \"" << it.key().toStdString() << "\" has no artwork: " << it.value().join(", ").toStdString();
    for (auto it = used.symbols.begin(); it != used.symbols.end(); ++it) {
        const std::string name = it.key().toStdString();
        EXPECT_TRUE(QFile::exists(symbolResourcePath(name)) || semanticGlyph(name))
            << "symbol \"" << name << "\" has no artwork or fallback: " << it.value().join(", ").toStdString();
    }
}
