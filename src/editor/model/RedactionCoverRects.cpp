/*
 * Maps covers between the unit square and canvas points by scaling the crop rectangle onto the
 * image frame; the two functions invert each other and clip first, so only the visible part is
 * returned.
 */
#include "editor/model/RedactionCoverRects.h"

namespace glimplet {

std::optional<QRectF> canvasCoverRect(const QRectF& unitRect, const QRectF& crop, const QRectF& imageFrame)
{
    // Written as negated comparisons so that a NaN crop size is refused too, before it can divide.
    if (!(crop.width() > 0) || !(crop.height() > 0) || imageFrame.isEmpty())
        return std::nullopt;
    const QRectF visible = unitRect.normalized().intersected(crop);
    if (visible.isEmpty())
        return std::nullopt;
    // With crop (0.5, 0, 0.5, 1) and frame (100, 0, 200, 400), unit rect (0.5, 0.25, 0.25, 0.5)
    // lands at (100, 100, 100, 200).
    return QRectF(imageFrame.left() + imageFrame.width() * (visible.left() - crop.left()) / crop.width(),
        imageFrame.top() + imageFrame.height() * (visible.top() - crop.top()) / crop.height(),
        imageFrame.width() * visible.width() / crop.width(),
        imageFrame.height() * visible.height() / crop.height());
}

std::optional<QRectF> normalizedCoverRect(
    const QRectF& canvasRect, const QRectF& crop, const QRectF& imageFrame)
{
    if (imageFrame.isEmpty())
        return std::nullopt;
    const QRectF visible = canvasRect.normalized().intersected(imageFrame);
    if (visible.isEmpty())
        return std::nullopt;
    return QRectF(crop.left() + crop.width() * (visible.left() - imageFrame.left()) / imageFrame.width(),
        crop.top() + crop.height() * (visible.top() - imageFrame.top()) / imageFrame.height(),
        crop.width() * visible.width() / imageFrame.width(),
        crop.height() * visible.height() / imageFrame.height());
}

} // namespace glimplet
