#pragma once

#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <vector>

namespace glimplet {

// Reduces 32-bit pixels to at most 256 palette entries for one GIF image. An image with few colours (most
// of a desktop) keeps them exactly; otherwise a median cut over a 5-bit-per-channel histogram chooses the
// colours and a lookup table maps every pixel in one pass. No dithering: frames of a screen recording are
// drawn over each other, and dither noise would mark unchanged areas as changed.
class GIFPaletteQuantizer {
public:
    struct Result {
        // Red, green, blue triplets; the entry count is a power of two from 2 to 256 (unused entries black).
        std::vector<std::uint8_t> colors;
        int entryCount = 0;
        // One index per pixel, rows top to bottom.
        std::vector<std::uint8_t> indices;
        // The entry reserved for pixels with alpha 0, when the image has any and alpha counts.
        std::optional<std::uint8_t> transparentIndex;
    };

    // `pixels` are little-endian 0xAARRGGBB words (bytes blue, green, red, alpha), `count` of them. With
    // `opaque` the alpha byte is ignored; otherwise a pixel whose alpha is 0 is transparent and every other
    // pixel is taken as opaque.
    static Result quantize(const std::uint32_t* pixels, size_t count, bool opaque);
};

} // namespace glimplet
