#pragma once

// Storyboard images for the PDF writers: decoding with the stored orientation and a bounded size,
// and reading media files from a data folder.

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace halvo {

// A media key → the stored bytes, or none when the image cannot be read.
using MediaFunction = std::function<std::optional<std::string>(const std::string &key)>;

// Reads `dataFolder`/Media/<key>. Keys that are not media keys, missing or non-regular files and
// files above `maxBytes` give none.
MediaFunction mediaFolderReader(const QString &dataFolder, qint64 maxBytes = 100'000'000);

namespace pdf {

// Image bytes ready for Canvas::drawImage (JPEG or PNG) and their pixel size after orientation.
struct PreparedImage {
    std::string bytes;
    int width = 0;
    int height = 0;
};

// Decodes any image Qt reads, applying its stored orientation, with the longer side at most
// `maxPixels`. A grey or colour (not CMYK) JPEG that needs neither turning nor shrinking keeps its
// compressed image data, without its metadata (Exif, XMP, comments) and without anything appended
// after the image; other JPEGs are written again as JPEG (image data only), everything else as PNG.
// None when the bytes are no readable image.
std::optional<PreparedImage> prepareImage(std::string_view bytes, int maxPixels);

} // namespace pdf
} // namespace halvo
