#include "documents/ScriptImport.h"
#include "model/Codec.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <random>

using namespace halvo;
using Case = ScriptImportError::Case;

namespace {

// ---- a small ZIP writer whose fields can be bent to make broken archives

struct ZipEntry {
    QByteArray name;
    QByteArray data;
    int method = 8;
    std::uint16_t flags = 0;
    std::optional<std::uint32_t> crc;          // override
    std::optional<std::uint32_t> uncompressed; // override
    std::optional<QByteArray> compressedData;  // raw member data instead of compressing `data`
};

struct ZipOptions {
    std::optional<std::uint16_t> count;
    int commentLength = 0;
};

void put16(QByteArray &out, std::uint32_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8 & 0xFF));
}
void put32(QByteArray &out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

QByteArray deflateRaw(const QByteArray &data)
{
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&s, uLong(data.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.truncate(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

ZipEntry member(QByteArray name, QByteArray data, int method = 8, std::uint16_t flags = 0)
{
    ZipEntry e;
    e.name = std::move(name);
    e.data = std::move(data);
    e.method = method;
    e.flags = flags;
    return e;
}

ZipEntry withSizes(ZipEntry e, std::optional<std::uint32_t> crc, std::optional<std::uint32_t> uncompressed)
{
    e.crc = crc;
    e.uncompressed = uncompressed;
    return e;
}

ZipOptions zipOptions(std::optional<std::uint16_t> count, int commentLength)
{
    ZipOptions o;
    o.count = count;
    o.commentLength = commentLength;
    return o;
}

QByteArray makeZip(const std::vector<ZipEntry> &entries, const ZipOptions &options = {})
{
    QByteArray out, central;
    for (const auto &e : entries) {
        const QByteArray payload = e.compressedData ? *e.compressedData : e.method == 8 ? deflateRaw(e.data) : e.data;
        const std::uint32_t crc = e.crc.value_or(std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(e.data.constData()), uInt(e.data.size()))));
        const std::uint32_t size = e.uncompressed.value_or(std::uint32_t(e.data.size()));
        const auto offset = std::uint32_t(out.size());
        put32(out, 0x04034B50);
        put16(out, 20);
        put16(out, e.flags);
        put16(out, std::uint32_t(e.method));
        put32(out, 0);
        put32(out, crc);
        put32(out, std::uint32_t(payload.size()));
        put32(out, size);
        put16(out, std::uint32_t(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += payload;

        put32(central, 0x02014B50);
        put16(central, 20);
        put16(central, 20);
        put16(central, e.flags);
        put16(central, std::uint32_t(e.method));
        put32(central, 0);
        put32(central, crc);
        put32(central, std::uint32_t(payload.size()));
        put32(central, size);
        put16(central, std::uint32_t(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += e.name;
    }
    const auto centralOffset = std::uint32_t(out.size());
    out += central;
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    const std::uint16_t count = options.count.value_or(std::uint16_t(entries.size()));
    put16(out, count);
    put16(out, count);
    put32(out, std::uint32_t(central.size()));
    put32(out, centralOffset);
    put16(out, std::uint32_t(options.commentLength));
    out += QByteArray(options.commentLength, 'c');
    return out;
}

QByteArray wordXml(const QByteArray &body)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="urn:w"><w:body>)" + body
        + "</w:body></w:document>";
}

QByteArray docx(const QByteArray &xml)
{
    return makeZip({member("[Content_Types].xml", "<Types/>"), member("word/document.xml", xml)});
}

// ---- PDFs drawn with cairo and pango: each page's text, "" for a page without text

QByteArray makePdf(const std::vector<std::string> &pages)
{
    QByteArray out;
    auto write = [](void *closure, const unsigned char *data, unsigned int length) {
        static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), qsizetype(length));
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(write, &out, 595.28, 841.89);
    cairo_t *cr = cairo_create(surface);
    PangoLayout *layout = pango_cairo_create_layout(cr);
    PangoFontDescription *font = pango_font_description_from_string("Noto Sans CJK SC 14");
    pango_layout_set_font_description(layout, font);
    for (const auto &text : pages) {
        if (!text.empty()) {
            pango_layout_set_text(layout, text.c_str(), int(text.size()));
            cairo_move_to(cr, 72, 72);
            pango_cairo_show_layout(cr, layout);
        }
        cairo_show_page(cr);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return out;
}

// ---- packages made by other programs: parts written to a folder and packed by zip

using Parts = std::vector<std::pair<QString, QByteArray>>;

// Writes a file (its folders made) inside `dir`; its path.
QString written(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << name.toStdString();
    return path;
}

QByteArray zipped(const Parts &parts)
{
    QTemporaryDir dir;
    QStringList names;
    for (const auto &[name, bytes] : parts) {
        written(dir, name, bytes);
        names << name;
    }
    QProcess zip;
    zip.setWorkingDirectory(dir.path());
    zip.start(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-X"), dir.filePath(QStringLiteral("out.zip"))} + names);
    if (!zip.waitForFinished(60000) || zip.exitCode() != 0)
        ADD_FAILURE() << "zip failed: " << zip.readAllStandardError().toStdString();
    QFile out(dir.filePath(QStringLiteral("out.zip")));
    out.open(QIODevice::ReadOnly);
    return out.readAll();
}

QByteArray relationships(const QByteArray &target)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target=")"
        + target + R"("/></Relationships>)";
}

Case importError(const QByteArray &bytes, const std::string &name)
{
    try {
        ScriptImport::decode(bytes, name);
    } catch (const ScriptImportError &error) {
        return error.errorCase();
    }
    ADD_FAILURE() << "no error for " << name;
    return Case::emptyDraft;
}

} // namespace

TEST(ScriptImport, ErrorTexts)
{
    EXPECT_STREQ(ScriptImportError(Case::unsupported).what(),
                 "请选择 PDF、Word .docx 或 TXT；旧版 .doc 请先另存为 DOCX / Choose PDF, Word .docx or TXT. Save legacy .doc as DOCX first.");
    EXPECT_STREQ(ScriptImportError(Case::oversized).what(), "剧本原件不能超过 25 MB / Script originals must be 25 MB or smaller.");
    EXPECT_STREQ(ScriptImportError(Case::textTooLarge).what(),
                 "可编辑文本超过 1 MB；请拆分文档后重试，现有剧本未替换 / Editable text exceeds 1 MB. Split the document and retry; your script has not been replaced.");
}

TEST(ScriptImport, PlainTextEncodings)
{
    const QByteArray utf16le = QByteArray("\xFF\xFE", 2) + QByteArray("H\0\xE9\0", 4);
    const QByteArray utf16be = QByteArray("\xFE\xFF", 2) + QByteArray("\0H\0i", 4);
    struct Row {
        const char *label;
        QByteArray bytes;
        std::optional<std::string> text; // nullopt: unreadable
    } rows[] = {
        {"utf8", "场景 Scene\n", std::string("场景 Scene\n")},
        {"empty", "", std::string()},
        {"utf16 le with mark", utf16le, std::string("Hé")},
        {"utf16 be with mark", utf16be, std::string("Hi")},
        {"utf16 without mark", QByteArray("H\0\xE9\0", 4), std::nullopt},
        {"utf16 odd length", utf16le + 'x', std::nullopt},
        {"utf16 surrogate pair", QByteArray("\xFF\xFE" "A\0" "\x3C\xD8\xAC\xDF", 8), std::string("A\U0001F3AC")},
        {"utf16 lone high surrogate", QByteArray("\xFF\xFE" "A\0" "\x3C\xD8" "B\0", 8), std::nullopt},
        {"utf16 lone low surrogate", QByteArray("\xFE\xFF" "\0A" "\xDF\xAC" "\0B", 8), std::nullopt},
        {"utf16 ends inside a pair", QByteArray("\xFF\xFE" "A\0" "\x3C\xD8", 6), std::nullopt},
        {"invalid utf8", "\xC3\x28", std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        if (row.text) {
            const auto preview = ScriptImport::decode(row.bytes, "Draft.TXT");
            EXPECT_EQ(preview.text, *row.text);
            EXPECT_EQ(preview.original.format, "txt");
            EXPECT_EQ(preview.original.name, "Draft.TXT");
            EXPECT_TRUE(preview.warnings.empty());
        } else {
            EXPECT_EQ(importError(row.bytes, "a.txt"), Case::unreadable);
        }
    }
    EXPECT_FALSE(ScriptImport::decode("", "a.txt").canImportText());
    EXPECT_FALSE(ScriptImport::decode(" \n\u3000", "a.txt").canImportText());
}

TEST(ScriptImport, NamesSizesAndKeys)
{
    for (const char *name : {"script.doc", "script.rtf", "script", "archive.pdf.zip", ".txt.bak"})
        EXPECT_EQ(importError("text", name), Case::unsupported) << name;

    const QByteArray limit(ScriptImport::maximumBytes, 'a');
    EXPECT_EQ(importError(limit + 'a', "big.txt"), Case::oversized);

    const QByteArray text(ScriptImport::maximumTextBytes, 'x');
    EXPECT_EQ(ScriptImport::decode(text, "ok.txt").text.size(), std::size_t(ScriptImport::maximumTextBytes));
    EXPECT_EQ(importError(text + 'x', "big.txt"), Case::textTooLarge);

    const auto a = ScriptImport::decode("same bytes", "one.txt");
    const auto b = ScriptImport::decode("same bytes", "other.TXT");
    EXPECT_EQ(a.original.key, b.original.key);
    EXPECT_EQ(a.original.key, Codec::hash("same bytes"));
    EXPECT_TRUE(isMediaKey(a.original.key));
}

TEST(ScriptImport, ReadsFilesWithBoundedRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("剧本.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("第一场\n");
    file.close();
    const auto preview = ScriptImport::read(path);
    EXPECT_EQ(preview.original.name, "剧本.txt");
    EXPECT_EQ(preview.text, "第一场\n");

    try {
        ScriptImport::read(dir.path());
        FAIL() << "a folder was read";
    } catch (const ScriptImportError &error) {
        EXPECT_EQ(error.errorCase(), Case::unreadable);
    }

    const QString big = dir.filePath(QStringLiteral("big.txt"));
    QFile bigFile(big);
    ASSERT_TRUE(bigFile.open(QIODevice::WriteOnly));
    ASSERT_TRUE(bigFile.resize(ScriptImport::maximumBytes + 1));
    bigFile.close();
    try {
        ScriptImport::read(big);
        FAIL() << "an oversized file was read";
    } catch (const ScriptImportError &error) {
        EXPECT_EQ(error.errorCase(), Case::oversized);
    }
}

TEST(ScriptImport, WordDocumentMadeByAnotherProgram)
{
    const QByteArray bytes = test::fixture(QStringLiteral("script-sample.docx"));
    ASSERT_FALSE(bytes.isEmpty());
    const auto preview = ScriptImport::decode(bytes, "Sample.Docx");
    EXPECT_EQ(preview.original.format, "docx");
    EXPECT_EQ(preview.text,
              "第一场 内景 咖啡馆 日\nINT. CAFE - DAY\tScene 1\nLine one\nLine two\nCell A\nCell B\n  kept spaces  \n");
    ASSERT_EQ(preview.warnings.size(), 1u);
    EXPECT_TRUE(preview.warnings[0].starts_with("导入 Word 正文段落；"));
    EXPECT_TRUE(preview.pagesWithoutText.empty());
}

TEST(ScriptImport, MainPartNamedByThePackageRelationships)
{
    const QByteArray stale = wordXml("<w:p><w:r><w:t>stale</w:t></w:r></w:p>");
    const QByteArray main = wordXml("<w:p><w:r><w:t>main</w:t></w:r></w:p>");
    const struct {
        const char *label;
        Parts parts;
        const char *text;
    } rows[] = {
        {"another member name", {{"_rels/.rels", relationships("word/document2.xml")}, {"word/document2.xml", main}}, "main\n"},
        {"named part wins over word/document.xml",
         {{"_rels/.rels", relationships("/word/document2.xml")}, {"word/document.xml", stale}, {"word/document2.xml", main}},
         "main\n"},
        {"dot segments and percent-encoding",
         {{"_rels/.rels", relationships("./word/../word/main%20part.xml")}, {"word/main part.xml", main}}, "main\n"},
        {"named part missing: word/document.xml",
         {{"_rels/.rels", relationships("word/gone.xml")}, {"word/document.xml", stale}}, "stale\n"},
        {"target outside the package: word/document.xml",
         {{"_rels/.rels", relationships("../word/document2.xml")}, {"word/document.xml", stale}, {"word/document2.xml", main}},
         "stale\n"},
        {"no relationships: word/document.xml", {{"word/document.xml", stale}}, "stale\n"},
        {"damaged relationships: word/document.xml",
         {{"_rels/.rels", "<Relationships><Relationship"}, {"word/document.xml", stale}}, "stale\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        Parts parts = row.parts;
        parts.emplace_back(QStringLiteral("[Content_Types].xml"), "<Types/>");
        EXPECT_EQ(ScriptImport::decode(zipped(parts), "a.docx").text, row.text);
    }
    // A relationship of another type, or to an external target, never picks the main part.
    QByteArray external = relationships("word/document2.xml");
    external.replace("Target=\"word/document2.xml\"", "Target=\"word/document2.xml\" TargetMode=\"External\"");
    EXPECT_EQ(importError(zipped({{"_rels/.rels", external}, {"word/document2.xml", main}}), "a.docx"), Case::unreadable);
}

// What other programs write: tab stops in paragraph properties, a text box with its fallback,
// parts in UTF-16 and in a declared single-byte encoding, packed by zip.
TEST(ScriptImport, WordDocumentsAsOtherProgramsWriteThem)
{
    const QByteArray ns = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
                          R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" )"
                          R"(xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" )"
                          R"(xmlns:v="urn:schemas-microsoft-com:vml")";
    const auto part = [&](const QByteArray &body, const QByteArray &encoding = "UTF-8") {
        return R"(<?xml version="1.0" encoding=")" + encoding + R"(" standalone="yes"?><w:document )" + ns
            + "><w:body>" + body + "</w:body></w:document>";
    };
    const QByteArray tabStops = part(R"(<w:p><w:pPr><w:tabs><w:tab w:val="left" w:pos="2880"/><w:tab w:val="right" w:pos="9360"/></w:tabs></w:pPr>)"
                                     R"(<w:r><w:t>INT. HOUSE</w:t></w:r><w:r><w:tab/><w:t>DAY</w:t></w:r></w:p>)");
    const QByteArray textBox = part(R"(<w:p><w:r><mc:AlternateContent>)"
                                    R"(<mc:Choice Requires="wps"><w:drawing><wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>Boxed</w:t></w:r></w:p></w:txbxContent></wps:txbx></wps:wsp></w:drawing></mc:Choice>)"
                                    R"(<mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>Boxed</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback>)"
                                    R"(</mc:AlternateContent></w:r></w:p>)");
    // A choice that needs what this reader does not know falls back.
    const QByteArray unknownChoice = part(R"(<w:p><w:r><mc:AlternateContent xmlns:x="urn:unknown">)"
                                          R"(<mc:Choice Requires="x"><w:t>new form</w:t></mc:Choice>)"
                                          R"(<mc:Fallback><w:t>old form</w:t></mc:Fallback></mc:AlternateContent></w:r></w:p>)");
    const QString scene = QStringLiteral("第一场 夜 内 – Café");
    const QByteArray body = "<w:p><w:r><w:t>" + scene.toUtf8() + "</w:t></w:r></w:p>";
    const auto utf16 = [&](bool littleEndian, bool mark) {
        const QString text = QString::fromUtf8(part(body, "UTF-16"));
        QByteArray out = mark ? (littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2)) : QByteArray();
        for (const QChar c : text) {
            const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
            out.append(littleEndian ? low : high).append(littleEndian ? high : low);
        }
        return out;
    };
    QByteArray latin1 = part("<w:p><w:r><w:t>Caf\xE9</w:t></w:r></w:p>", "ISO-8859-1");

    const struct {
        const char *label;
        QByteArray xml;
        std::string text;
    } rows[] = {
        {"tab stops are no tabs", tabStops, "INT. HOUSE\tDAY\n"},
        {"a text box once", textBox, "Boxed\n\n"},
        {"an unknown choice falls back", unknownChoice, "old form\n"},
        {"UTF-16 little-endian with its mark", utf16(true, true), scene.toStdString() + "\n"},
        {"UTF-16 big-endian with its mark", utf16(false, true), scene.toStdString() + "\n"},
        {"UTF-16 without a mark", utf16(true, false), scene.toStdString() + "\n"},
        {"a declared single-byte encoding", latin1, "Caf\u00e9\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        const QByteArray file = zipped({{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                                        {QStringLiteral("_rels/.rels"), relationships("word/document.xml")},
                                        {QStringLiteral("word/document.xml"), row.xml}});
        EXPECT_EQ(ScriptImport::decode(file, "a.docx").text, row.text);
    }
    // Declarations stay refused in any encoding, and bytes that do not decode are unreadable.
    QByteArray declared = utf16(true, true);
    declared.insert(declared.indexOf(QByteArray("<\0w\0:\0d\0", 8)), QByteArray("<\0!\0d\0o\0c\0t\0y\0p\0e\0 \0d\0>\0", 24));
    EXPECT_EQ(importError(docx(declared), "a.docx"), Case::unreadable);
    EXPECT_EQ(importError(docx(part(body, "UTF-16")), "a.docx"), Case::unreadable) << "UTF-16 declared in ASCII bytes";
    EXPECT_EQ(importError(docx(part(body, "no-such-encoding")), "a.docx"), Case::unreadable);
    EXPECT_EQ(importError(docx(utf16(true, true).left(utf16(true, true).size() - 1)), "a.docx"), Case::unreadable);
}

// A PDF whose words are set with the font's ligatures (ff, fi, fl, ffi, ffl) reads letter for letter.
TEST(ScriptImport, PdfLigaturesReadAsTheirLetters)
{
    QTemporaryDir dir;
    const QString source = written(dir, QStringLiteral("ligatures.txt"), "The office staff fluffed the final shot.\n");
    for (const char *font : {"P052 14", "Nimbus Sans 14", "Noto Serif CJK SC 14"}) {
        SCOPED_TRACE(font);
        const QString out = dir.filePath(QStringLiteral("ligatures.pdf"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("pango-view"),
                                    {QStringLiteral("--no-display"), QStringLiteral("--font=") + font, QStringLiteral("--output=") + out, source}),
                  0);
        QFile pdf(out);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const auto preview = ScriptImport::decode(pdf.readAll(), "ligatures.pdf");
        EXPECT_NE(preview.text.find("The office staff fluffed the final shot."), std::string::npos) << preview.text;
    }
}

TEST(ScriptImport, WordTextCollection)
{
    const auto text = [](const QByteArray &body) { return ScriptImport::decode(docx(wordXml(body)), "a.docx").text; };
    EXPECT_EQ(text("<w:p><w:r><w:t>A</w:t><w:tab/><w:t>B</w:t></w:r></w:p>"), "A\tB\n");
    EXPECT_EQ(text("<w:p><w:r><w:t>A</w:t></w:r><w:br/><w:r><w:t>B</w:t></w:r></w:p>"), "A\nB\n");
    EXPECT_EQ(text("<w:p>outside<w:r><w:t xml:space=\"preserve\"> x </w:t></w:r></w:p>"), " x \n");
    EXPECT_EQ(text("<w:p><w:r><w:t>&lt;&amp;&gt;</w:t></w:r></w:p>"), "<&>\n");
    EXPECT_EQ(text("<p><t>no prefix</t></p>"), "no prefix\n");

    const QByteArray limitRun = "<w:p><w:r><w:t>" + QByteArray(ScriptImport::maximumTextBytes - 1, 'a') + "</w:t></w:r></w:p>";
    EXPECT_EQ(text(limitRun).size(), std::size_t(ScriptImport::maximumTextBytes));
    const QByteArray overRun = "<w:p><w:r><w:t>" + QByteArray(ScriptImport::maximumTextBytes, 'a') + "</w:t></w:r></w:p>";
    EXPECT_EQ(importError(docx(wordXml(overRun)), "a.docx"), Case::textTooLarge);
}

TEST(ScriptImport, BrokenWordDocuments)
{
    const QByteArray good = wordXml("<w:p><w:r><w:t>Hi</w:t></w:r></w:p>");
    const QByteArray goodZip = docx(good);
    QByteArray truncated = goodZip.left(goodZip.size() - 30);
    QByteArray badCrc = makeZip({withSizes(member("word/document.xml", good), 0x12345678u, std::nullopt)});
    QByteArray encrypted = makeZip({member("word/document.xml", good, 8, 1)});
    QByteArray bzip = makeZip({member("word/document.xml", good, 12)});
    QByteArray storedSizes = makeZip({withSizes(member("word/document.xml", good, 0), std::nullopt, std::uint32_t(good.size() + 1))});
    // A bomb: ten megabytes and one byte declared as ten megabytes.
    const QByteArray huge(10'000'001, ' ');
    QByteArray bomb = makeZip({withSizes(member("word/document.xml", huge), std::nullopt, 10'000'000u)});
    QByteArray tooBig = makeZip({member("word/document.xml", huge)});
    QByteArray dtd = docx("<?xml version=\"1.0\"?><!doctype w:document [<!entity x \"boom\">]><w:document><w:body/></w:document>");
    QByteArray utf16;
    {
        const QString source = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE d [<!ENTITY x \"y\">]><w:document><w:p><w:r><w:t>&x;</w:t></w:r></w:p></w:document>");
        QByteArray le("\xFF\xFE", 2);
        le.append(reinterpret_cast<const char *>(source.utf16()), source.size() * 2);
        utf16 = docx(le);
    }
    QByteArray noDocument = docx("<?xml version=\"1.0\"?><root><w:t>text</w:t></root>");
    QByteArray malformed = docx("<w:document><w:p></w:document>");
    QByteArray emptyMember = makeZip({member("word/document.xml", "", 0)});
    QByteArray wrongCase = makeZip({member("Word/Document.xml", good)});
    QByteArray backslash = makeZip({member("word\\document.xml", good)});
    QByteArray nested = makeZip({member("x/word/document.xml", good)});
    QByteArray zeroEntries = makeZip({});
    QByteArray tooManyEntries = makeZip({member("word/document.xml", good)}, zipOptions(std::uint16_t(4097), 0));
    QByteArray farEnd = makeZip({member("word/document.xml", good)});
    farEnd += QByteArray(65536, 'z');

    struct Row {
        const char *label;
        QByteArray bytes;
    } rows[] = {
        {"truncated", truncated},   {"wrong crc", badCrc},        {"encrypted member", encrypted},
        {"method 12", bzip},        {"stored sizes differ", storedSizes}, {"expands past its size", bomb},
        {"over ten megabytes", tooBig}, {"dtd", dtd},              {"utf-16 part with a dtd", utf16},
        {"no document element", noDocument}, {"malformed xml", malformed}, {"empty member", emptyMember},
        {"name case", wrongCase},   {"backslash", backslash},     {"leading folder", nested},
        {"no entries", zeroEntries}, {"4097 entries", tooManyEntries}, {"end record too far", farEnd},
        {"not a zip", "hello world, this is not a zip archive"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(importError(row.bytes, "a.docx"), Case::unreadable) << row.label;

    // The limits themselves are accepted.
    const QByteArray commented = makeZip({member("word/document.xml", good)}, zipOptions(std::nullopt, 65535));
    EXPECT_EQ(ScriptImport::decode(commented, "a.docx").text, "Hi\n");
    EXPECT_EQ(ScriptImport::documentXML(makeZip({member("word/document.xml", QByteArray(10'000'000, ' '))})).size(), 10'000'000);
    EXPECT_EQ(ScriptImport::documentXML(emptyMember).size(), 0);
}

TEST(ScriptImport, PdfPagesAndWarnings)
{
    const QByteArray pdf = makePdf({"第一场 日 内", "", "INT. HOUSE", "", "End"});
    const auto preview = ScriptImport::decode(pdf, "Scan.PDF");
    EXPECT_EQ(preview.original.format, "pdf");
    EXPECT_EQ(preview.pagesWithoutText, (std::vector<int>{2, 4}));
    ASSERT_EQ(preview.warnings.size(), 2u);
    EXPECT_EQ(preview.warnings[1], "以下页没有可提取文字（可能为扫描/空白页），未执行 OCR：2, 4 / Pages without extractable text; no OCR was performed.");
    EXPECT_NE(preview.text.find("第一场 日 内"), std::string::npos);
    EXPECT_NE(preview.text.find("INT. HOUSE"), std::string::npos);
    EXPECT_EQ(preview.text.find('\r'), std::string::npos);
    EXPECT_TRUE(preview.canImportText());

    const auto blank = ScriptImport::decode(makePdf({"", ""}), "blank.pdf");
    EXPECT_EQ(blank.text, "\n\n");
    EXPECT_FALSE(blank.canImportText());

    EXPECT_NO_THROW(ScriptImport::decode(makePdf(std::vector<std::string>(1500)), "long.pdf"));
    EXPECT_EQ(importError(makePdf(std::vector<std::string>(1501)), "long.pdf"), Case::unreadable);
    EXPECT_EQ(importError(test::fixture(QStringLiteral("script-locked.pdf")), "locked.pdf"), Case::unreadable);
    EXPECT_EQ(importError("%PDF-1.4 garbage", "junk.pdf"), Case::unreadable);
}

// Random damage to archives and parts: every input ends in a preview or an import error.
TEST(ScriptImport, MutatedInputsNeverCrash)
{
    const QByteArray seedDocx = test::fixture(QStringLiteral("script-sample.docx"));
    const QByteArray seedXml = wordXml("<w:p><w:r><w:t>A</w:t><w:tab/></w:r></w:p><w:p/>");
    std::mt19937 random(20261226);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = round % 2 ? seedDocx : docx(seedXml);
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const auto at = qsizetype(random() % std::uint32_t(bytes.size()));
            switch (random() % 3) {
            case 0:
                bytes[at] = char(random());
                break;
            case 1:
                bytes.remove(at, 1 + qsizetype(random() % 16));
                break;
            default:
                bytes.insert(at, char(random()));
            }
        }
        try {
            ScriptImport::decode(bytes, "fuzz.docx");
        } catch (const ScriptImportError &) {
        }
    }
}
