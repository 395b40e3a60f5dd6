#pragma once

#include <QPointF>
#include <QRectF>
#include <optional>

namespace glimplet {

// Where the repeated-capture panel (292 × 180 points) goes. Every rectangle and point here is in the
// global y-up space (a QRectF's y() is its lower edge); the anchor alone is in its screen's own points,
// origin at that screen's top left, y down, as a selected area is.
//
// Without an anchor the panel sits just right of the pointer, centred on it vertically. With one it goes
// to the anchor's right, else its left, else centred above it, else below it; then it is kept inside the
// visible frame vertically (horizontally only in the centred case).
namespace RepeatedCapturePlacement {

inline constexpr qreal kWidth = 292;
inline constexpr qreal kHeight = 180;

QPointF origin(const QRectF& visibleFrame, const QRectF& screenFrame, QPointF pointer,
    const std::optional<QRectF>& anchor);

} // namespace RepeatedCapturePlacement

} // namespace glimplet
