#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <cstdint>
#include <optional>
#include <vector>

namespace glimplet {

// A grey copy of a display's still picture, in which smart snap looks for the straight edges of windows,
// panels and buttons near a selection.
struct CaptureSnapRaster {
    int width = 0;
    int height = 0;
    // Row by row from the top; (x, y) is at y × width + x.
    std::vector<std::uint8_t> luminance;

    int at(int x, int y) const { return luminance[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }

    // `rect` (raster pixels, origin top-left) with each edge moved, within `radius` pixels, onto the nearby
    // line that most of the side crosses with a strong step in one direction; none when no edge moves, when
    // the rectangle is too small to judge (under 12 pixels a side) or would become so.
    //
    // Each side is sampled at no more than 37 places along its middle three quarters, so the cost stays
    // small whatever the selection's size: it runs on every drag event.
    std::optional<QRect> snappedRect(const QRectF& rect, int radius) const;

    friend bool operator==(const CaptureSnapRaster&, const CaptureSnapRaster&) = default;
};

// The grey raster of `image`; none for a null image.
std::optional<CaptureSnapRaster> makeSnapRaster(const QImage& image);

} // namespace glimplet
