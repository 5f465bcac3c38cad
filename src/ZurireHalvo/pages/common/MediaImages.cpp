#include "MediaImages.h"

#include "documents/HeifImages.h"
#include "store/StoreMedia.h"

#include <QImageReader>

namespace halvo::pages {

MediaImages &MediaImages::shared()
{
    static MediaImages images(256LL * 1024 * 1024);
    return images;
}

QImage MediaImages::decode(const QString &path, QSize bound)
{
    registerHeifImages();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (bound.isValid() && !bound.isEmpty() && full.isValid()
        && (full.width() > bound.width() || full.height() > bound.height()))
        reader.setScaledSize(full.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

QImage MediaImages::image(const StoreMedia &media, const QString &key, QSize bound)
{
    if (key.isEmpty())
        return {};
    const std::optional<QString> path = media.mediaPath(key.toStdString());
    if (!path)
        return {};
    const QString cacheKey = *path + QLatin1Char('@') + QString::number(bound.width()) + QLatin1Char('x')
        + QString::number(bound.height());
    {
        QMutexLocker lock(&m_mutex);
        if (const QImage *hit = m_cache.object(cacheKey))
            return *hit;
    }
    QImage decoded = decode(*path, bound);
    if (decoded.isNull())
        return {};
    QMutexLocker lock(&m_mutex);
    m_cache.insert(cacheKey, new QImage(decoded), qMax<qsizetype>(1, decoded.sizeInBytes()));
    return decoded;
}

void MediaImages::clear()
{
    QMutexLocker lock(&m_mutex);
    m_cache.clear();
}

int MediaImages::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_cache.count());
}

MediaImageProvider::MediaImageProvider(const StoreMedia *media)
    : QQuickImageProvider(QQuickImageProvider::Image), m_media(media)
{
}

QImage MediaImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QImage image = m_media ? MediaImages::shared().image(*m_media, id.section(QLatin1Char('?'), 0, 0), requestedSize)
                           : QImage();
    if (image.isNull()) {
        // A picture not (yet) on this computer draws nothing: the frame shows as without one.
        image = QImage(requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(1, 1),
                       QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    if (size)
        *size = image.size();
    return image;
}

} // namespace halvo::pages
