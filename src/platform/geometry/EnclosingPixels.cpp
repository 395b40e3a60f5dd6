/*
 * Each edge is nudged a millionth inward, then rounded outward: a left edge of 2.0000000001 floors
 * to 2, a right edge of 5.3 ceils to 6, giving width 4.
 */
#include "platform/geometry/EnclosingPixels.h"

#include <algorithm>
#include <cmath>

namespace glimplet {

QRect enclosingPixels(const QRectF& r)
{
    constexpr qreal slack = 1e-6;
    const int left = int(std::floor(r.left() + slack));
    const int top = int(std::floor(r.top() + slack));
    const int right = int(std::ceil(r.right() - slack));
    const int bottom = int(std::ceil(r.bottom() - slack));
    return QRect(QPoint(left, top), QSize(std::max(right - left, 1), std::max(bottom - top, 1)));
}

} // namespace glimplet
