#include "documents/DocumentImage.h"

#include "model/Records.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>

namespace halvo {

MediaFunction mediaFolderReader(const QString &dataFolder, qint64 maxBytes)
{
    return [folder = dataFolder, maxBytes](const std::string &key) -> std::optional<std::string> {
        if (!isMediaKey(key))
            return std::nullopt;
        const QString path = QDir(folder).filePath(QStringLiteral("Media/") + QString::fromLatin1(key.data(), qsizetype(key.size())));
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // Read at most one byte past the limit, so a file that grows meanwhile is still refused.
        const QByteArray bytes = file.read(maxBytes + 1);
        if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError)
            return std::nullopt;
        return bytes.toStdString();
    };
}

namespace pdf {

namespace {

std::optional<std::string> encoded(const QImage &image, const QByteArray &format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "jpeg")
        writer.setQuality(90);
    if (!writer.write(image))
        return std::nullopt;
    return out.toStdString();
}

// The number of colour components in a JPEG's start-of-frame segment; 0 when none is found.
int jpegComponents(std::string_view bytes)
{
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return 0;
    std::size_t i = 2;
    while (i + 4 <= bytes.size()) {
        if (at(i) != 0xFF)
            return 0;
        const unsigned char marker = at(i + 1);
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            i += 2;
            continue;
        }
        const std::size_t length = (std::size_t(at(i + 2)) << 8) | at(i + 3);
        if (length < 2 || i + 2 + length > bytes.size())
            return 0;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
            return length >= 8 ? at(i + 9) : 0;
        if (marker == 0xDA || marker == 0xD9)
            return 0;
        i += 2 + length;
    }
    return 0;
}

} // namespace

std::optional<PreparedImage> prepareImage(std::string_view bytes, int maxPixels)
{
    if (bytes.empty() || maxPixels < 1)
        return std::nullopt;
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer;
    buffer.setData(raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return std::nullopt;
    const bool jpeg = reader.format() == "jpeg";
    const int longer = std::max(size.width(), size.height());
    const bool turned = reader.transformation() != QImageIOHandler::TransformationNone;
    // PDF readers show CMYK JPEG data as stored, while applications store it inverted: only grey
    // and colour JPEGs pass unchanged, CMYK ones are written again from the decoded colours.
    const int components = jpeg ? jpegComponents(bytes) : 0;
    if (jpeg && !turned && longer <= maxPixels && (components == 1 || components == 3)) {
        // Decoded once only to refuse broken data; the PDF gets the bytes themselves.
        if (reader.read().isNull())
            return std::nullopt;
        return PreparedImage{std::string(bytes), size.width(), size.height()};
    }

    if (longer > maxPixels)
        reader.setScaledSize(size.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Only JPEG sources are opaque for sure; the rest keep their transparency in PNG.
    if (jpeg)
        image = image.convertToFormat(QImage::Format_RGB888);
    auto out = encoded(image, jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png"));
    if (!out)
        return std::nullopt;
    return PreparedImage{std::move(*out), image.width(), image.height()};
}

} // namespace pdf
} // namespace halvo
