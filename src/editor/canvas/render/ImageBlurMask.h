#pragma once

#include "editor/model/ImageAdjustments.h"

#include <QRectF>

class QPainter;

namespace glimplet {

// Where the blurred copy of the screenshot shows: opaque where it does, clear where the screenshot stays
// sharp. Uniform (or no style) covers everything; radial keeps a circle around the focus point sharp; tilt
// keeps a band through it, at the blur angle. Both soft edges are 0.3 × the shorter side wide.
struct ImageBlurMask {
    static constexpr QPointF defaultCenter { 0.5, 0.5 };
    static constexpr double defaultFocus = 0.34;
    static constexpr double softEdge = 0.3;

    // The sharp circle's radius, or the sharp band's half height, in an area of `size`.
    static double focusRadius(const ImageAdjustments& adjustments, QSizeF size);

    // Paints the mask over `area` in opaque black and clear.
    static void paint(QPainter& painter, const QRectF& area, const ImageAdjustments& adjustments);
};

} // namespace glimplet
