#pragma once

#include <QRectF>
#include <optional>

namespace glimplet {

// Conversions between a cover in the screenshot's unit square and canvas points, for the cover overlay.
// `crop` is the visible part of the screenshot in its unit square and `imageFrame` where that visible part
// lies on the canvas. Both keep the top-left origin.

// The part of `unitRect` inside the crop, in canvas points; nothing when no part of it is visible.
std::optional<QRectF> canvasCoverRect(const QRectF& unitRect, const QRectF& crop, const QRectF& imageFrame);

// The part of `canvasRect` inside the image frame, in the unit square; nothing when it misses the image.
std::optional<QRectF> normalizedCoverRect(
    const QRectF& canvasRect, const QRectF& crop, const QRectF& imageFrame);

} // namespace glimplet
