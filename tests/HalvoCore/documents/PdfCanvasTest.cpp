#include "documents/PdfCanvas.h"
#include "PdfTestSupport.h"

#include "model/HalvoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <regex>

using namespace halvo;
using namespace halvo::pdf;

namespace {

std::string twoPageDocument()
{
    auto &ts = Typesetter::shared();
    PdfCanvas canvas(ts, 720, 931.76);
    canvas.beginPage(720, 931.76);
    canvas.fillRect({50, 20, 100, 10}, Color::gray(0.851));
    canvas.strokeRect({50, 40, 100, 10}, 0.14, Color::gray(0));
    for (const auto &line : ts.lines("Call sheet 拍摄通告单\nsecond line", 300, {Face::serif, 12}))
        canvas.drawText(line, line.font, 60, 100, {});
    canvas.beginPage(612, 792);
    auto heading = ts.measure("Heading 标题", {Face::heading, 20});
    canvas.drawText(heading, heading.font, 60, 100, {});
    canvas.beginPage(595.28, 841.89);
    auto sans = ts.measure("Sans 黑体 text", {Face::sansBold, 10});
    canvas.drawText(sans, sans.font, 60, 100, {});
    return canvas.finish();
}

} // namespace

TEST(PdfCanvas, PageSizesAreExactAndNoDocumentInformationIsWritten)
{
    const std::string pdf = twoPageDocument();
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    const std::string info = test::pdfInfo(pdf);
    EXPECT_NE(info.find("Page    1 size:  720 x 931.76 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  612 x 792 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    3 size:  595.28 x 841.89 pts"), std::string::npos) << info;
    EXPECT_EQ(info.find("Title:"), std::string::npos) << info;
    EXPECT_EQ(info.find("Author:"), std::string::npos) << info;
    EXPECT_EQ(info.find("Creator:"), std::string::npos) << info;
    const std::string fonts = test::popplerOutput(QStringLiteral("pdffonts"), pdf);
    // Every face is an embedded subset.
    std::smatch match;
    int rows = 0;
    std::istringstream in(fonts);
    for (std::string row; std::getline(in, row);) {
        if (row.find('+') == std::string::npos)
            continue;
        ++rows;
        EXPECT_NE(row.find(" yes "), std::string::npos) << row;
    }
    EXPECT_GE(rows, 4) << fonts;
}

TEST(PdfCanvas, TextOfBothLanguagesIsExtractable)
{
    const std::string text = test::pdfRawText(twoPageDocument());
    EXPECT_NE(text.find("Call sheet 拍摄通告单"), std::string::npos) << text;
    EXPECT_NE(text.find("Heading 标题"), std::string::npos) << text;
    EXPECT_NE(text.find("Sans 黑体 text"), std::string::npos) << text;
}

TEST(Typesetter, BreaksParagraphsAndLinesAsSpecified)
{
    auto &ts = Typesetter::shared();
    const Font font{Face::serif, 10};
    struct Case {
        const char *text;
        std::vector<std::string> lines;
    } cases[] = {
        {"A\n\nB", {"A", " ", "B"}},
        {"A\r\nB\rC", {"A", "B", "C"}},
        {"one\n", {"one", " "}},
        {"", {" "}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> got;
        for (const auto &line : ts.lines(c.text, 500, font))
            got.push_back(line.text);
        EXPECT_EQ(got, c.lines) << c.text;
    }
    // Breaks at the last blank that fits and keeps the blank on the line.
    const auto words = ts.lines("alpha beta gamma", ts.measure("alpha beta ", font).width + 0.5, font);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "alpha beta ");
    EXPECT_EQ(words[1].text, "gamma");
    // A word wider than the line is broken inside.
    const auto long_ = ts.lines("Supercalifragilistic", 30, font);
    EXPECT_GT(long_.size(), 1u);
    std::string joined;
    for (const auto &line : long_) {
        EXPECT_LE(line.width, 30.01);
        joined += line.text;
    }
    EXPECT_EQ(joined, "Supercalifragilistic");
    // Chinese breaks between characters.
    const auto chinese = ts.lines("拍摄通告单拍摄通告单拍摄通告单", 45, font);
    EXPECT_GT(chinese.size(), 2u);
}

// Text that the layout engine would cut short (a U+0000, which stored texts may hold, or a stray
// invalid byte) keeps everything after that character: measured, broken and printed.
TEST(Typesetter, NulAndInvalidBytesDoNotCutTheRestOfATextOff)
{
    auto &ts = Typesetter::shared();
    const Font font{Face::serif, 10};
    const std::string tail = " and the tail words that follow it";
    const double tailWidth = ts.measure(tail, font).width;
    const struct {
        const char *label;
        std::string text;
    } cases[] = {
        {"nul", std::string("before\0after", 12) + tail},
        {"invalid byte", std::string("before\xFF" "after") + tail},
        {"truncated sequence", std::string("before\xE6\x8B" "after") + tail},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto one = ts.lines(c.text, 1000, font);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_NE(one[0].text.find("after" + tail), std::string::npos);
        EXPECT_GT(one[0].width, tailWidth + ts.measure("beforeafter", font).width - 0.5);
        EXPECT_GT(ts.measure(c.text, font).width, tailWidth);

        // Broken narrowly, the lines still hold every word after the character.
        std::string joined;
        for (const auto &line : ts.lines(c.text, 60, font)) {
            EXPECT_LE(line.width, 60.01) << line.text;
            joined += line.text;
        }
        EXPECT_NE(joined.find("after" + tail), std::string::npos) << joined;

        PdfCanvas canvas(ts, 612, 792);
        canvas.beginPage(612, 792);
        canvas.drawText(one[0], font, 40, 100, {});
        EXPECT_NE(test::pdfRawText(canvas.finish()).find("after and the tail words that follow it"), std::string::npos);
    }
}

TEST(Typesetter, MeasurementsAreUnhintedAndLinear)
{
    auto &ts = Typesetter::shared();
    const auto small = ts.measure("Shooting call 开拍 07:30", {Face::serif, 9.04});
    const auto large = ts.measure("Shooting call 开拍 07:30", {Face::serif, 90.4});
    EXPECT_NEAR(large.width, small.width * 10, large.width * 2e-4);
    EXPECT_NEAR(large.ascent, small.ascent * 10, large.ascent * 2e-4);
    EXPECT_GT(small.inkTop, 0);
    EXPECT_LE(small.inkTop, small.ascent + 0.01);
    const auto blank = ts.measure("   ", {Face::serif, 9.04});
    EXPECT_GT(blank.width, 0);
    EXPECT_DOUBLE_EQ(blank.inkTop, blank.ascent);
    // Trailing blanks count in the logical width.
    EXPECT_GT(ts.measure("ab  ", {Face::serif, 9.04}).width, ts.measure("ab", {Face::serif, 9.04}).width);
}

namespace {

// A fontconfig configuration of its own over a folder holding the given standard font files
// under other names, as another distribution would lay them out.
struct OtherFontLayout {
    QTemporaryDir dir;
    QString file;

    explicit OtherFontLayout(const QStringList &fonts)
    {
        QDir().mkpath(dir.filePath("share/fonts/other"));
        int n = 0;
        for (const QString &font : fonts)
            QFile::link(font, dir.filePath(QStringLiteral("share/fonts/other/face-%1.%2").arg(n++).arg(QFileInfo(font).suffix())));
        file = dir.filePath("fonts.conf");
        QFile conf(file);
        conf.open(QIODevice::WriteOnly);
        conf.write(QStringLiteral("<?xml version=\"1.0\"?><fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>")
                       .arg(dir.filePath("share/fonts"), dir.filePath("cache"))
                       .toUtf8());
    }
    FontFaces faces() const
    {
        FontFaces faces = FontFaces::standard();
        faces.fontconfigFile = file.toStdString();
        return faces;
    }
};

const QStringList standardFiles = {
    "/usr/share/fonts/opentype/urw-base35/P052-Roman.otf",     "/usr/share/fonts/opentype/urw-base35/P052-Bold.otf",
    "/usr/share/fonts/opentype/urw-base35/P052-Italic.otf",    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf",
    "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",  "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
};

std::string missingFontText(const FontFaces &faces)
{
    try {
        Typesetter broken(faces);
    } catch (const MissingFontError &error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(Typesetter, FacesAreFoundByFamilyAndStyleWhereverTheyAreInstalled)
{
    const OtherFontLayout elsewhere(standardFiles);
    const Typesetter moved(elsewhere.faces());
    for (Face face : {Face::serif, Face::serifBold, Face::serifItalic, Face::heading, Face::sans, Face::sansBold}) {
        const Font font{face, 11};
        EXPECT_DOUBLE_EQ(moved.measure("Call sheet 通告单 fi", font).width,
                         Typesetter::shared().measure("Call sheet 通告单 fi", font).width)
            << int(face);
    }

    QStringList withoutLiberation = standardFiles;
    withoutLiberation.removeAt(3);
    const OtherFontLayout lacking(withoutLiberation);
    EXPECT_EQ(missingFontText(lacking.faces()),
              "缺少排版 PDF 所需的字体：Liberation Serif Bold / A font needed to typeset PDFs is missing: Liberation Serif Bold");
}

TEST(Typesetter, AMissingFaceOrASubstituteIsRefusedByName)
{
    const struct {
        FontFace face;
        const char *named;
    } rows[] = {
        {{"Nimbus Sans", "Hairline"}, "Nimbus Sans Hairline"},      // the family is there, the style is not
        {{"Helvetica", "Regular"}, "Helvetica Regular"},             // fontconfig would substitute Nimbus Sans
        {{"nimbus sans", "regular"}, "nimbus sans regular"},         // names are exact
    };
    for (const auto &row : rows) {
        FontFaces faces = FontFaces::standard();
        faces.faces.push_back(row.face);
        EXPECT_EQ(missingFontText(faces), std::string("缺少排版 PDF 所需的字体：") + row.named
                                              + " / A font needed to typeset PDFs is missing: " + row.named);
    }
}

TEST(PdfCanvas, JpegIsEmbeddedAsJpegAndOtherBytesAreRefused)
{
    // A 1 × 1 baseline JPEG.
    static const unsigned char jpeg[] = {
        0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00, 0x08, 0x06, 0x06, 0x07, 0x06, 0x05, 0x08, 0x07, 0x07, 0x07, 0x09,
        0x09, 0x08, 0x0A, 0x0C, 0x14, 0x0D, 0x0C, 0x0B, 0x0B, 0x0C, 0x19, 0x12, 0x13, 0x0F, 0x14, 0x1D, 0x1A, 0x1F,
        0x1E, 0x1D, 0x1A, 0x1C, 0x1C, 0x20, 0x24, 0x2E, 0x27, 0x20, 0x22, 0x2C, 0x23, 0x1C, 0x1C, 0x28, 0x37, 0x29,
        0x2C, 0x30, 0x31, 0x34, 0x34, 0x34, 0x1F, 0x27, 0x39, 0x3D, 0x38, 0x32, 0x3C, 0x2E, 0x33, 0x34, 0x32, 0xFF,
        0xC0, 0x00, 0x0B, 0x08, 0x00, 0x01, 0x00, 0x01, 0x01, 0x01, 0x11, 0x00, 0xFF, 0xC4, 0x00, 0x14, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09,
        0xFF, 0xC4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x2A, 0x9F, 0xFF, 0xD9};
    PdfCanvas canvas(Typesetter::shared(), 612, 792);
    canvas.beginPage(612, 792);
    EXPECT_TRUE(canvas.drawImage(std::string_view(reinterpret_cast<const char *>(jpeg), sizeof jpeg), {10, 10, 100, 100}));
    EXPECT_FALSE(canvas.drawImage("not an image", {10, 200, 100, 100}));
    EXPECT_FALSE(canvas.drawImage(std::string_view("\xFF\xD8\xFF\xC0\x00", 5), {10, 200, 100, 100}));
    const std::string list = test::popplerOutput(QStringLiteral("pdfimages"), canvas.finish(), {QStringLiteral("-list")});
    EXPECT_NE(list.find("jpeg"), std::string::npos) << list;
}

TEST(RecordingCanvas, KeepsClipsPagesAndText)
{
    auto &ts = Typesetter::shared();
    RecordingCanvas canvas(ts);
    canvas.beginPage(612, 792);
    canvas.save();
    canvas.clip({10, 10, 100, 20});
    canvas.clip({50, 0, 100, 100});
    const auto line = ts.measure("Hello", {Face::serif, 10});
    canvas.drawText(line, line.font, 60, 25, {});
    canvas.restore();
    canvas.drawText(line, line.font, 60, 60, {});
    ASSERT_EQ(canvas.ops().size(), 2u);
    EXPECT_TRUE(canvas.ops()[0].clipped);
    EXPECT_EQ(canvas.ops()[0].clip, (Rect{50, 10, 60, 20}));
    EXPECT_FALSE(canvas.ops()[1].clipped);
    EXPECT_EQ(canvas.pageText(1), "Hello\nHello");
}
