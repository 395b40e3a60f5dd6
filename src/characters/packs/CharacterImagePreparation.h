#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace glimplet {

// The character reference sent with every image request: at most 512 pixels on its longer side (never
// enlarged), as PNG; none when the image is empty or the PNG would exceed 1,300,000 bytes.
std::optional<QByteArray> preparedAssetPNG(const QImage& image);

// A reference photo as stored in the library: at most 1200 points on its longer side, JPEG at quality 78;
// none when the image is empty or the JPEG would exceed 1,500,000 bytes.
std::optional<QByteArray> preparedPhotoJPEG(const QImage& image);

} // namespace glimplet
