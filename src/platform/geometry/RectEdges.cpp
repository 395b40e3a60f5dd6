/*
 * Moves rectangles into bounds and snaps their edges to the device-pixel grid, reading edges only
 * as x, y, x + width and y + height so either y direction works.
 */
#include "platform/geometry/RectEdges.h"

#include <algorithm>
#include <cmath>

namespace glimplet {

namespace {

qreal alignedEdge(qreal edge, qreal scale)
{
    // At scale 2 an edge at 1.3 becomes round(2.6) / 2 = 1.5.
    return std::round(edge * scale) / scale;
}

} // namespace

QRectF rectKeptInside(const QRectF& r, const QRectF& bounds)
{
    qreal x = std::max(r.x(), bounds.x());
    qreal y = std::max(r.y(), bounds.y());
    x = std::min(x, rectMaxX(bounds) - r.width());
    y = std::min(y, rectMaxY(bounds) - r.height());
    return { x, y, r.width(), r.height() };
}

QRectF pixelAlignedRect(const QRectF& r, qreal scale, const QRectF& bounds)
{
    const qreal left = std::clamp(alignedEdge(r.x(), scale), bounds.x(), rectMaxX(bounds));
    const qreal right = std::clamp(alignedEdge(rectMaxX(r), scale), bounds.x(), rectMaxX(bounds));
    const qreal bottom = std::clamp(alignedEdge(r.y(), scale), bounds.y(), rectMaxY(bounds));
    const qreal top = std::clamp(alignedEdge(rectMaxY(r), scale), bounds.y(), rectMaxY(bounds));
    // Each edge is clamped on its own, so a rectangle lying wholly outside `bounds` collapses to
    // zero width or height on that side.
    return { left, bottom, right - left, top - bottom };
}

} // namespace glimplet
