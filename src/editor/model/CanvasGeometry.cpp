/*
 * Implements the free geometry helpers. Each rejects non-positive or NaN sizes early and otherwise
 * clamps its result into the given bounds or the unit square.
 */
#include "editor/model/CanvasGeometry.h"

#include <algorithm>

namespace glimplet {

QPointF clampPointInBounds(QPointF point, QSizeF size, double margin)
{
    const double width = size.width();
    const double height = size.height();
    // The negated form also catches NaN sizes, which a plain <= 0 test would let through.
    if (!(width > 0) || !(height > 0))
        return { 0, 0 };
    // Example: size 10×40 with margin 8 gives edge min(5, 8) = 5, so point (-3, 50) becomes (5,
    // 35).
    const double edge = std::max(0.0, std::min(std::min(width, height) / 2, margin));
    return { std::min(width - edge, std::max(point.x(), edge)),
        std::min(height - edge, std::max(point.y(), edge)) };
}

std::pair<QPointF, QPointF> translatePointsWithinUnitSquare(
    QPointF first, QPointF second, double dx, double dy)
{
    // The shift is bounded by the room left of the leftmost point and right of the rightmost one.
    // Example: x values 0.2 and 0.9 with dx 0.3 give min(0.1, max(0.3, -0.2)) = 0.1.
    const double shiftX
        = std::min(1 - std::max(first.x(), second.x()), std::max(dx, -std::min(first.x(), second.x())));
    const double shiftY
        = std::min(1 - std::max(first.y(), second.y()), std::max(dy, -std::min(first.y(), second.y())));
    return { first + QPointF(shiftX, shiftY), second + QPointF(shiftX, shiftY) };
}

QRectF aspectFitRect(double ratio, const QRectF& rect)
{
    if (!(ratio > 0) || !(rect.width() > 0) || !(rect.height() > 0))
        return {};
    // A ratio wider than the rectangle fills its width; otherwise it fills the height. Example:
    // ratio 2 in a 100×100 rectangle gives 100×50, centred vertically.
    if (ratio > rect.width() / rect.height()) {
        const double height = rect.width() / ratio;
        return { rect.left(), rect.center().y() - height / 2, rect.width(), height };
    }
    const double width = ratio * rect.height();
    return { rect.center().x() - width / 2, rect.top(), width, rect.height() };
}

QRectF centeredCropRect(const QRectF& crop, double ratio)
{
    if (!(ratio > 0))
        return crop;
    double width = crop.width();
    // First tries the crop's full width; if the height that needs exceeds the crop, it uses the
    // full height instead. Example: crop 0.5×0.5 with ratio 2 gives 0.5×0.25.
    double height = crop.width() / ratio;
    if (crop.width() / ratio > crop.height()) {
        width = ratio * crop.height();
        height = crop.height();
    }
    // Scale down, never up, so neither side exceeds the unit square; a vanishing side has no say.
    double factor = 1;
    if (width > 0.001)
        factor = std::min(factor, 1 / width);
    if (height > 0.001)
        factor = std::min(factor, 1 / height);
    width *= factor;
    height *= factor;
    const QPointF centre = crop.center();
    // The rectangle is moved, not shrunk, to stay inside the unit square when the centre lies near
    // an edge.
    const double x = std::min(1 - width, std::max(0.0, centre.x() - width / 2));
    const double y = std::min(1 - height, std::max(0.0, centre.y() - height / 2));
    return { x, y, width, height };
}

} // namespace glimplet
