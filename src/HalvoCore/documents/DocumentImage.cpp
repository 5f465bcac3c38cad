#include "documents/DocumentImage.h"

#include "documents/HeifImages.h"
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
        const QString path = QDir(folder).filePath(QStringLiteral("Media/")
                                                   + QString::fromLatin1(key.data(), qsizetype(key.size())));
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

// The image data of a JPEG, walked segment by segment: the tables, frames and scans, with the
// JFIF and Adobe markers that decoders read, but without metadata (Exif with its place and
// camera details, XMP, comments) and without whatever follows the end of the image (phones
// append video clips there). `components` is the frame's number of colour components. None when
// the structure is broken or the image has no end, so that the caller decodes it again.
struct JpegData {
    std::string bytes;
    int components = 0;
};

std::optional<JpegData> jpegImageData(std::string_view bytes)
{
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return std::nullopt;
    JpegData data;
    data.bytes.reserve(bytes.size());
    data.bytes.append(bytes.substr(0, 2));
    std::size_t i = 2;
    while (i + 2 <= bytes.size()) {
        if (at(i) != 0xFF)
            return std::nullopt;
        const unsigned char marker = at(i + 1);
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD9) {
            data.bytes.append(bytes.substr(i, 2));
            if (data.components == 0)
                return std::nullopt;
            return data;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            data.bytes.append(bytes.substr(i, 2));
            i += 2;
            continue;
        }
        if (i + 4 > bytes.size())
            return std::nullopt;
        const std::size_t length = (std::size_t(at(i + 2)) << 8) | at(i + 3);
        if (length < 2 || length > bytes.size() - i - 2)
            return std::nullopt;
        const std::size_t end = i + 2 + length;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8)
                return std::nullopt;
            data.components = at(i + 9);
        }
        const bool metadata = (marker >= 0xE1 && marker <= 0xEF && marker != 0xEE) || marker == 0xFE;
        if (!metadata)
            data.bytes.append(bytes.substr(i, end - i));
        i = end;
        if (marker == 0xDA) {
            // Entropy-coded data runs to the next marker other than a stuffed zero or a restart.
            const std::size_t scan = i;
            while (i + 1 < bytes.size()
                   && !(at(i) == 0xFF && at(i + 1) != 0x00 && !(at(i + 1) >= 0xD0 && at(i + 1) <= 0xD7)))
                ++i;
            if (i + 1 >= bytes.size())
                return std::nullopt;
            data.bytes.append(bytes.substr(scan, i - scan));
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<PreparedImage> prepareImage(std::string_view bytes, int maxPixels)
{
    if (bytes.empty() || maxPixels < 1)
        return std::nullopt;
    registerHeifImages();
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
    // and colour JPEGs keep their compressed data, CMYK ones are written again from the decoded
    // colours, and so are JPEGs whose structure is broken or cut short.
    std::optional<JpegData> data;
    if (jpeg && !turned && longer <= maxPixels)
        data = jpegImageData(bytes);
    if (data && (data->components == 1 || data->components == 3)) {
        // Decoded once only to refuse broken data; the PDF gets the image data itself.
        if (reader.read().isNull())
            return std::nullopt;
        return PreparedImage{std::move(data->bytes), size.width(), size.height()};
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
    // Qt writes the source's comments into the new JPEG; only the image data goes on.
    if (jpeg)
        if (auto data = jpegImageData(*out))
            out = std::move(data->bytes);
    return PreparedImage{std::move(*out), image.width(), image.height()};
}

} // namespace pdf
} // namespace halvo
