#pragma once

#include "platform/files/FileOps.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace glimplet {

// Encodes images for files and the pasteboard.
namespace ImageEncoder {

// PNG bytes whose pHYs says 72·backingScale dots per inch, so the image keeps its size in points
// (see ImageDensity). Nothing when the image is null or the encoder fails.
std::optional<QByteArray> png(const QImage& image, qreal backingScale = 1);

// Uncompressed TIFF bytes (the pasteboard's second image type), with the same density as png().
std::optional<QByteArray> tiff(const QImage& image, qreal backingScale = 1);

enum class Replace { No, Yes };

// Writes a PNG to `path` through the file layer: atomically replacing any file there, or, with
// Replace::No, only when the name is free (FileError::Kind::Exists otherwise).
FileResult<void> writePng(
    const QString& path, const QImage& image, qreal backingScale, Replace replace, mode_t mode = 0644);

} // namespace ImageEncoder

} // namespace glimplet
