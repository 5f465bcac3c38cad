#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

namespace halvo {
class StoreMedia;
}

namespace halvo::pages {

// Decoded media images by key and size. Media files are named by the hash of their bytes, so a
// decoded image never goes stale; a miss is never remembered, because a sync or a backup merge
// may bring the file later. Files are found through the store's media-path check only.
//     QImage frame = MediaImages::shared().image(store.media(), key, QSize(640, 360));
class MediaImages {
public:
    static MediaImages &shared();

    // The image of `key` scaled down to fit `bound` (aspect kept; never enlarged), or whole
    // when `bound` is empty; a null image when the key is no media key or the file is missing
    // or unreadable.
    QImage image(const StoreMedia &media, const QString &key, QSize bound = QSize());
    void clear();
    int count() const;

private:
    explicit MediaImages(qsizetype maxBytes) : m_cache(maxBytes) { }
    static QImage decode(const QString &path, QSize bound);

    mutable QMutex m_mutex; // the image provider may read on the scene graph's loader thread
    QCache<QString, QImage> m_cache; // cost in bytes
};

// "image://media/<key>" for Image items, through MediaImages; the requested source size is
// the bound of the decoded image. A missing or unreadable file gives a transparent image.
class MediaImageProvider : public QQuickImageProvider {
public:
    explicit MediaImageProvider(const StoreMedia *media);
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    const StoreMedia *m_media;
};

} // namespace halvo::pages
