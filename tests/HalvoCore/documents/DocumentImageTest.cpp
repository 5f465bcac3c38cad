#include "PdfTestSupport.h"
#include "ProductionFixture.h"

#include "documents/DocumentImage.h"
#include "documents/HeifImages.h"
#include "documents/PdfCanvas.h"
#include "documents/ProductionDocument.h"
#include "documents/ShotListContent.h"
#include "documents/ShotListDocument.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <libheif/heif.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

using namespace halvo;
using namespace halvo::pdf;

namespace {

// 16 × 16 pixels in CMYK as Adobe applications write it (inverted samples, Adobe marker), made
// with libjpeg: red and green above, blue and yellow below.
const std::string cmykJpeg(
    "\xff\xd8\xff\xee\x00\x0e\x41\x64\x6f\x62\x65\x00\x64\x00\x00\x00\x00\x00\xff\xdb\x00\x43\x00\x03"
    "\x02\x02\x03\x02\x02\x03\x03\x03\x03\x04\x03\x03\x04\x05\x08\x05\x05\x04\x04\x05\x0a\x07\x07\x06"
    "\x08\x0c\x0a\x0c\x0c\x0b\x0a\x0b\x0b\x0d\x0e\x12\x10\x0d\x0e\x11\x0e\x0b\x0b\x10\x16\x10\x11\x13"
    "\x14\x15\x15\x15\x0c\x0f\x17\x18\x16\x14\x18\x12\x14\x15\x14\xff\xc0\x00\x14\x08\x00\x10\x00\x10"
    "\x04\x43\x11\x00\x4d\x11\x00\x59\x11\x00\x4b\x11\x00\xff\xc4\x00\x1f\x00\x00\x01\x05\x01\x01\x01"
    "\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\xff\xc4"
    "\x00\xb5\x10\x00\x02\x01\x03\x03\x02\x04\x03\x05\x05\x04\x04\x00\x00\x01\x7d\x01\x02\x03\x00\x04"
    "\x11\x05\x12\x21\x31\x41\x06\x13\x51\x61\x07\x22\x71\x14\x32\x81\x91\xa1\x08\x23\x42\xb1\xc1\x15"
    "\x52\xd1\xf0\x24\x33\x62\x72\x82\x09\x0a\x16\x17\x18\x19\x1a\x25\x26\x27\x28\x29\x2a\x34\x35\x36"
    "\x37\x38\x39\x3a\x43\x44\x45\x46\x47\x48\x49\x4a\x53\x54\x55\x56\x57\x58\x59\x5a\x63\x64\x65\x66"
    "\x67\x68\x69\x6a\x73\x74\x75\x76\x77\x78\x79\x7a\x83\x84\x85\x86\x87\x88\x89\x8a\x92\x93\x94\x95"
    "\x96\x97\x98\x99\x9a\xa2\xa3\xa4\xa5\xa6\xa7\xa8\xa9\xaa\xb2\xb3\xb4\xb5\xb6\xb7\xb8\xb9\xba\xc2"
    "\xc3\xc4\xc5\xc6\xc7\xc8\xc9\xca\xd2\xd3\xd4\xd5\xd6\xd7\xd8\xd9\xda\xe1\xe2\xe3\xe4\xe5\xe6\xe7"
    "\xe8\xe9\xea\xf1\xf2\xf3\xf4\xf5\xf6\xf7\xf8\xf9\xfa\xff\xda\x00\x0e\x04\x43\x00\x4d\x00\x59\x00"
    "\x4b\x00\x00\x3f\x00\xfd\x53\xaf\xca\xaa\xfc\xaa\xaf\xd5\x3a\xfe\x55\xeb\xfa\xa8\xa2\x8a\x2b\xf9"
    "\x57\xaf\xea\xa2\x8a\xfe\xaa\x2b\xfa\xa8\xaf\xe5\x5e\x8a\xff\xd9"    , 376);

// Four quadrants of distinct colours, so that a lost colour or a wrong turn shows.
std::string quadrants(const char *format, QImage::Format pixels = QImage::Format_RGB32,
                      QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone,
                      bool progressive = false)
{
    QImage image(64, 48, pixels);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, 32, 24, QColor(220, 30, 30));
    painter.fillRect(32, 0, 32, 24, QColor(30, 200, 40, 255));
    painter.fillRect(0, 24, 32, 24, QColor(40, 40, 220, 128));
    painter.fillRect(32, 24, 32, 24, QColor(230, 220, 30));
    painter.end();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(turn);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return out.toStdString();
}

// The picture as the user sees it: decoded with its stored orientation, over a white page.
QImage seen(const std::string &bytes)
{
    QBuffer buffer;
    buffer.setData(QByteArray::fromStdString(bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

// Renders a PDF page at 72 dpi through pdftoppm.
QImage rendered(const std::string &pdf)
{
    const std::string ppm = test::popplerOutput(QStringLiteral("pdftoppm"), pdf, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile")});
    return QImage::fromData(QByteArray::fromStdString(ppm), "PPM");
}

// The quadrants as HEIC, made by heif-enc from a PNG.
std::string heifEncoded()
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("q.png")), heic = dir.filePath(QStringLiteral("q.heic"));
    QFile source(png);
    source.open(QIODevice::WriteOnly);
    source.write(QByteArray::fromStdString(quadrants("png")));
    source.close();
    if (QProcess::execute(QStringLiteral("heif-enc"), {QStringLiteral("-q"), QStringLiteral("95"), QStringLiteral("-o"), heic, png}) != 0)
        return {};
    QFile out(heic);
    out.open(QIODevice::ReadOnly);
    return out.readAll().toStdString();
}

// The quadrants as HEIC through libheif, stored with an orientation to apply when shown.
std::string heifTurned(heif_orientation orientation)
{
    const QImage image = QImage::fromData(QByteArray::fromStdString(quadrants("png"))).convertToFormat(QImage::Format_RGB888);
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_image *picture = nullptr;
    heif_image_create(image.width(), image.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &picture);
    heif_image_add_plane(picture, heif_channel_interleaved, image.width(), image.height(), 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(plane + y * stride, image.constScanLine(y), std::size_t(image.width()) * 3);
    heif_encoding_options *options = heif_encoding_options_alloc();
    options->image_orientation = orientation;
    heif_context_encode_image(context, picture, encoder, options, nullptr);
    heif_encoding_options_free(options);
    std::string out;
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = [](heif_context *, const void *data, size_t size, void *userdata) {
        static_cast<std::string *>(userdata)->append(static_cast<const char *>(data), size);
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    };
    heif_context_write(context, &writer, &out);
    heif_image_release(picture);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return out;
}

} // namespace

// HEIC pictures, one made by another program and one stored turned, decode as they are shown
// (their stored rotation applied) and print so.
TEST(DocumentImage, HeicDecodesTurnedAndPrints)
{
    registerHeifImages(); // as the program does before it decodes
    const QColor red(220, 30, 30), blue(20, 20, 110); // the half-transparent blue over black
    const struct {
        const char *name;
        std::string bytes;
        QSize size;
        QColor topLeft;
    } cases[] = {
        {"heif-enc", heifEncoded(), {64, 48}, red},
        {"stored turned a quarter clockwise", heifTurned(heif_orientation_rotate_90_cw), {48, 64}, blue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const QImage shown = seen(c.bytes);
        ASSERT_EQ(shown.size(), c.size);
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 40 && std::abs(a.green() - b.green()) <= 40 && std::abs(a.blue() - b.blue()) <= 40;
        };
        EXPECT_TRUE(near(shown.pixelColor(4, 4), c.topLeft)) << shown.pixelColor(4, 4).name().toStdString();

        const auto prepared = prepareImage(c.bytes, 2000);
        ASSERT_TRUE(prepared);
        EXPECT_EQ(QSize(prepared->width, prepared->height), c.size);
        const double scale = 10;
        PdfCanvas canvas(Typesetter::shared(), c.size.width() * scale, c.size.height() * scale);
        canvas.beginPage(c.size.width() * scale, c.size.height() * scale);
        ASSERT_TRUE(canvas.drawImage(prepared->bytes, {0, 0, c.size.width() * scale, c.size.height() * scale}));
        const QImage page = rendered(canvas.finish());
        EXPECT_TRUE(near(page.pixelColor(45, 45), c.topLeft)) << page.pixelColor(45, 45).name().toStdString();
    }
}

// Every picture prints with the colours and the orientation it shows on screen: CMYK JPEGs,
// grey JPEGs, turned JPEGs and PNGs with transparency included.
TEST(DocumentImage, PicturesPrintWithTheirOwnColoursAndOrientation)
{
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"cmyk jpeg", cmykJpeg},
        {"rgb jpeg", quadrants("jpeg")},
        {"progressive jpeg", quadrants("jpeg", QImage::Format_RGB32, QImageIOHandler::TransformationNone, true)},
        {"grey jpeg", quadrants("jpeg", QImage::Format_Grayscale8)},
        {"turned jpeg", quadrants("jpeg", QImage::Format_RGB32, QImageIOHandler::TransformationRotate90)},
        {"png with alpha", quadrants("png", QImage::Format_ARGB32)},
        {"16-bit png with alpha", quadrants("png", QImage::Format_RGBA64)},
        {"grey png", quadrants("png", QImage::Format_Grayscale8)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = seen(c.bytes);
        ASSERT_FALSE(expected.isNull());
        const auto prepared = prepareImage(c.bytes, 2000);
        ASSERT_TRUE(prepared);
        if (std::string_view(c.name).starts_with("progressive")) { // several scans, kept as they are
            EXPECT_NE(c.bytes.find("\xFF\xDA", c.bytes.find("\xFF\xDA") + 2), std::string::npos);
            EXPECT_EQ(prepared->bytes, c.bytes);
        }
        EXPECT_EQ(prepared->width, expected.width());
        EXPECT_EQ(prepared->height, expected.height());

        // Drawn 10 points per pixel, so every pixel's centre is far from its neighbours.
        const double scale = 10;
        PdfCanvas canvas(Typesetter::shared(), expected.width() * scale, expected.height() * scale);
        canvas.beginPage(expected.width() * scale, expected.height() * scale);
        ASSERT_TRUE(canvas.drawImage(prepared->bytes, {0, 0, expected.width() * scale, expected.height() * scale}));
        const QImage page = rendered(canvas.finish());
        ASSERT_EQ(page.width(), int(expected.width() * scale));
        for (int qy : {1, 3})
            for (int qx : {1, 3}) {
                const int x = expected.width() * qx / 4, y = expected.height() * qy / 4;
                const QColor want = expected.pixelColor(x, y);
                const QColor got = page.pixelColor(int((x + 0.5) * scale), int((y + 0.5) * scale));
                std::ostringstream where;
                where << "pixel " << x << "," << y << " want " << want.name().toStdString() << " got "
                      << got.name().toStdString();
                EXPECT_LE(std::abs(want.red() - got.red()), 40) << where.str();
                EXPECT_LE(std::abs(want.green() - got.green()), 40) << where.str();
                EXPECT_LE(std::abs(want.blue() - got.blue()), 40) << where.str();
            }
    }
}

// A JPEG keeps its compressed image data in the PDF, but not what else the file carries: Exif
// (with the place a phone photo was taken), comments, and data appended after the image (phones
// put video clips there).
TEST(DocumentImage, JpegKeepsItsImageDataButNotMetadataOrAppendedData)
{
    const std::string plain = quadrants("jpeg");
    ASSERT_EQ(plain.substr(0, 2), "\xFF\xD8");
    const auto segment = [](unsigned char marker, const std::string &payload) {
        const std::size_t length = payload.size() + 2;
        return std::string{char(0xFF), char(marker), char(length >> 8), char(length & 0xFF)} + payload;
    };
    const std::string exif = segment(0xE1, std::string("Exif\0\0II*\0\x08\0\0\0\0\0\0\0\0\0", 20) + "GPS 48.8584N 2.2945E");
    const std::string xmp = segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta>Camera owner Jane</x:xmpmeta>");
    const std::string comment = segment(0xFE, "private comment");
    const std::string carrying = plain.substr(0, 2) + exif + xmp + comment + plain.substr(2) + "....ftypmp42 MOTION-CLIP";

    const auto prepared = prepareImage(carrying, 2000);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->bytes, plain); // the image data itself, not compressed again
    EXPECT_EQ(prepared->width, 64);
    test::MediaStore media;
    Project project = Project::make("Photos");
    project.acts.push_back(Act::make("A"));
    Shot shot = Shot::make("1", "photo", {});
    shot.imageKey = media.add(carrying);
    project.acts[0].shots.push_back(shot);
    for (const std::string &pdf : {ProductionDocument::render(project, ProductionDocument::Role::dp, PDFLanguage::english, media.function()),
                                   ShotListDocument::render(ShotListContent(project, ShotListLanguage::english, true), media.function())}) {
        EXPECT_NE(pdf.find(plain.substr(plain.size() - 200)), std::string::npos);
        for (const char *leak : {"48.8584N", "Jane", "private comment", "MOTION-CLIP"})
            EXPECT_EQ(pdf.find(leak), std::string::npos) << leak;
    }

    // Written again smaller, it carries none of it either.
    const std::string large = test::imageBytes(3000, 1500);
    const auto smaller = prepareImage(large.substr(0, 2) + exif + xmp + comment + large.substr(2), 2000);
    ASSERT_TRUE(smaller);
    EXPECT_EQ(smaller->width, 2000);
    for (const char *leak : {"48.8584N", "Jane", "private comment"})
        EXPECT_EQ(smaller->bytes.find(leak), std::string::npos) << leak;

    // A JPEG cut inside its scan is left out, never embedded as it is.
    EXPECT_FALSE(prepareImage(plain.substr(0, plain.size() * 3 / 4), 2000));
}
