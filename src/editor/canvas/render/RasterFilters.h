#pragma once

#include <QImage>

namespace glimplet {

// Pixel operations the composition computes on rasters rather than through the painter.
namespace RasterFilters {

// Brightness (added), then contrast (about mid grey), then saturation (towards the Rec. 709 luma), in
// that order, on every pixel; alpha is kept. Returns a 32-bit premultiplied copy.
QImage adjustColors(const QImage& image, double brightness, double contrast, double saturation);

// A Gaussian blur whose standard deviation is `radius` pixels, with everything outside the image
// taken as transparent, so edges fade out. Large radii blur a reduced copy, which looks the same and
// keeps shadows cheap. Returns a 32-bit premultiplied image of the same size.
QImage gaussianBlur(const QImage& image, double radius);

// The same blur, left at the reduced size it was computed at when the radius is large; drawn stretched
// over the original's area it looks the same and saves enlarging it first.
QImage gaussianBlurReduced(const QImage& image, double radius);

} // namespace RasterFilters

} // namespace glimplet
