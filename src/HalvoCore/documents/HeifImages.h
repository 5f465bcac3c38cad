#pragma once

// HEIC images for every image reader of the process (QImageReader, QImage::fromData, Qt Quick's
// Image), decoded by libheif with their stored orientation (rotation and mirroring) applied.

namespace halvo {

// Registers the reader once; safe to call from any thread, any number of times.
void registerHeifImages();

} // namespace halvo
