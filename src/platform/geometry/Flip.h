#pragma once

#include <QPointF>
#include <QRectF>

namespace glimplet {

// Turning a y-up space (origin at the bottom left) into a y-down one (origin at the top left) of the same
// height, or back: the two directions are the same operation. Use it for a view's own space and for a
// display's own space; the global spaces need the primary screen, see ScreenSpace.
namespace Flip {

inline QPointF point(QPointF p, qreal height)
{
    return { p.x(), height - p.y() };
}

// A rectangle keeps its size; its lower edge in one space is its upper edge in the other.
inline QRectF rect(const QRectF& r, qreal height)
{
    return { r.x(), height - r.y() - r.height(), r.width(), r.height() };
}

// Whether a pointer location lies in a rectangle, the way the desktop decides it for pointer positions:
// the left edge counts and the right one does not; in a y-up space the upper edge counts and the lower
// one does not (the pointer's y names the top of its pixel), in a y-down space the other way round.
inline bool pointerInRect(QPointF p, const QRectF& r, bool yDown)
{
    if (p.x() < r.left() || p.x() >= r.left() + r.width())
        return false;
    const qreal minY = r.top();
    const qreal maxY = r.top() + r.height();
    return yDown ? (p.y() >= minY && p.y() < maxY) : (p.y() > minY && p.y() <= maxY);
}

} // namespace Flip

} // namespace glimplet
