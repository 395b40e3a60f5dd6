#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace glimplet {

// Encodes one image as a complete single-image GIF89a file in memory: a global colour table from the
// palette quantiser, a graphic control extension marking the transparent index when the image has
// transparent pixels, and giflib's LZW image data.
namespace GIFImageWriter {

// `pixels` are `width` × `height` little-endian 0xAARRGGBB words, rows without padding. With `opaque`
// alpha is ignored; otherwise alpha 0 is transparent and anything else opaque. Nothing on failure.
std::optional<QByteArray> encode(const std::uint32_t* pixels, int width, int height, bool opaque);

} // namespace GIFImageWriter

} // namespace glimplet
