#pragma once

#include <QRect>
#include <QRectF>

namespace glimplet {

// The smallest rectangle of whole pixels that holds `r` (at least one pixel each way), allowing for
// floating-point noise at the edges: an edge a millionth past a pixel boundary stays on it.
QRect enclosingPixels(const QRectF& r);

} // namespace glimplet
