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
    if (jpeg && !turned && longer <= maxPixels) {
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
