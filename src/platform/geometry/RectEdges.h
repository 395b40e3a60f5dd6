#pragma once

#include <QPointF>
#include <QRectF>

namespace glimplet {

// A rectangle's edges and centre read straight from its numbers, so they hold in a space whose y grows up
// as well as in Qt's (where QRectF's top and bottom names would mislead): the "max" edge is x + width or
// y + height whichever way the axis points.
inline qreal rectMaxX(const QRectF& r)
{
    return r.x() + r.width();
}
inline qreal rectMaxY(const QRectF& r)
{
    return r.y() + r.height();
}
inline qreal rectMidX(const QRectF& r)
{
    return r.x() + r.width() / 2;
}
inline qreal rectMidY(const QRectF& r)
{
    return r.y() + r.height() / 2;
}

// Whether `p` lies in `r`, its lower edges in, its upper edges out.
inline bool rectContains(const QRectF& r, QPointF p)
{
    return p.x() >= r.x() && p.x() < rectMaxX(r) && p.y() >= r.y() && p.y() < rectMaxY(r);
}

// `r` moved, not resized, the least distance that puts it inside `bounds` (its lower edges win when it is
// larger than `bounds`).
QRectF rectKeptInside(const QRectF& r, const QRectF& bounds);

// `r` with each edge put on the device-pixel grid of `scale` (rounded on its own, halves away from zero) and
// kept inside `bounds`. Any space whose y grows one way works.
QRectF pixelAlignedRect(const QRectF& r, qreal scale, const QRectF& bounds);

} // namespace glimplet
