#include "documents/HeifImages.h"

#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QSize>
#include <QVariant>
#include <QtPlugin>

#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace halvo {

namespace {

// A stored image above this is refused before it is read into memory (media files are at most
// 25 MB; previews read files of any size).
constexpr qint64 maximumFileBytes = 100'000'000;

// HEIF files whose primary image is HEVC coded; other HEIF codings (AVIF, JPEG in HEIF) are not
// what this reader is for.
bool isHeic(const QByteArray &head)
{
    if (head.size() < 12
        || heif_check_filetype(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()))
            != heif_filetype_yes_supported)
        return false;
    switch (heif_main_brand(reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()))) {
    case heif_heic:
    case heif_heix:
    case heif_heim:
    case heif_heis:
    case heif_hevc:
    case heif_hevx:
    case heif_hevm:
    case heif_hevs:
    case heif_mif1: return true;
    default: return false;
    }
}

using Context = std::unique_ptr<heif_context, void (*)(heif_context *)>;
using Handle = std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle *)>;
using Image = std::unique_ptr<heif_image, void (*)(const heif_image *)>;

class HeifHandler final : public QImageIOHandler {
public:
    bool canRead() const override
    {
        if (m_handle) // already read (for its size), so the device is past its start
            return true;
        if (!device() || !isHeic(device()->peek(64)))
            return false;
        setFormat("heic");
        return true;
    }

    bool read(QImage *image) override
    {
        if (!load())
            return false;
        const bool alpha = heif_image_handle_has_alpha_channel(m_handle.get());
        // Refused before decoding, as the readers refuse what passes their allocation limit.
        const qint64 area = qint64(heif_image_handle_get_width(m_handle.get()))
            * heif_image_handle_get_height(m_handle.get());
        const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        if (area <= 0 || (limit > 0 && area * (alpha ? 4 : 3) > limit))
            return false;
        heif_image *decoded = nullptr;
        // The default options apply the stored rotation and mirroring.
        if (heif_decode_image(m_handle.get(), &decoded, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
                .code
            != heif_error_Ok)
            return false;
        const Image pixels(decoded, heif_image_release);
        const int width = heif_image_get_width(decoded, heif_channel_interleaved);
        const int height = heif_image_get_height(decoded, heif_channel_interleaved);
        int stride = 0;
        const uint8_t *plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
        if (!plane || width <= 0 || height <= 0)
            return false;
        QImage result;
        if (!QImageIOHandler::allocateImage(QSize(width, height),
                                            alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888, &result))
            return false;
        const std::size_t rowBytes = std::size_t(width) * (alpha ? 4 : 3);
        for (int y = 0; y < height; ++y)
            std::memcpy(result.scanLine(y), plane + std::ptrdiff_t(y) * stride, rowBytes);
        *image = std::move(result);
        return true;
    }

    bool supportsOption(ImageOption option) const override { return option == Size; }

    QVariant option(ImageOption option) const override
    {
        if (option != Size || !const_cast<HeifHandler *>(this)->load())
            return {};
        // The size as shown, the stored rotation applied.
        return QSize(heif_image_handle_get_width(m_handle.get()), heif_image_handle_get_height(m_handle.get()));
    }

private:
    bool load()
    {
        if (m_handle)
            return true;
        if (m_failed || !device())
            return false;
        m_failed = true;
        if (device()->size() > maximumFileBytes)
            return false;
        m_bytes = device()->read(maximumFileBytes + 1);
        if (m_bytes.size() > maximumFileBytes || !isHeic(m_bytes.left(64)))
            return false;
        m_context.reset(heif_context_alloc());
        if (!m_context
            || heif_context_read_from_memory_without_copy(m_context.get(), m_bytes.constData(),
                                                          std::size_t(m_bytes.size()), nullptr)
                    .code
                != heif_error_Ok)
            return false;
        heif_image_handle *handle = nullptr;
        if (heif_context_get_primary_image_handle(m_context.get(), &handle).code != heif_error_Ok)
            return false;
        m_handle.reset(handle);
        m_failed = false;
        return true;
    }

    QByteArray m_bytes; // the context reads from these bytes without a copy
    Context m_context{nullptr, heif_context_free};
    Handle m_handle{nullptr, heif_image_handle_release};
    bool m_failed = false;
};

} // namespace
} // namespace halvo

class HalvoHeifPlugin final : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "heif.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override
    {
        if (format == "heic" || format == "heif")
            return CanRead;
        if (!format.isEmpty() || !device || !device->isOpen() || !device->isReadable())
            return {};
        return halvo::isHeic(device->peek(64)) ? CanRead : Capabilities();
    }

    QImageIOHandler *create(QIODevice *device, const QByteArray &format) const override
    {
        auto *handler = new halvo::HeifHandler;
        handler->setDevice(device);
        handler->setFormat(format.isEmpty() ? QByteArrayLiteral("heic") : format);
        return handler;
    }
};

// A plugin built into the program, not loaded from a plugin folder.
extern const QStaticPlugin qt_static_plugin_HalvoHeifPlugin();

namespace halvo {

void registerHeifImages()
{
    static std::once_flag once;
    std::call_once(once, [] { qRegisterStaticPluginFunction(qt_static_plugin_HalvoHeifPlugin()); });
}

} // namespace halvo

#include "HeifImages.moc"
