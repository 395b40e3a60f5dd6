#pragma once

#include "editor/model/ScreenshotShadow.h"

#include <QPainterPath>
#include <QRectF>
#include <limits>

class QPainter;

namespace glimplet {

class CompositionCache;

// The shadow under the screenshot: its rounded shape grown by the spread, filled with the shadow's colour
// or gradient, blurred, moved by the offset and drawn at the shadow's opacity. Spread, blur and offset are
// design points, so they follow the canvas scale `layoutScale`.
struct ScreenshotShadowPainter {
    // The unblurred shape around `imageFrame` whose corners have `cornerRadius` (already scaled).
    static QPainterPath shape(
        const ScreenshotShadow& shadow, const QRectF& imageFrame, double cornerRadius, double layoutScale);

    // `scaleLimit` caps the device pixels per point at which the blurred shadow is made (it is drawn
    // enlarged beyond that); a zoomed canvas passes the screenshot's own resolution.
    static void paint(QPainter& painter, const ScreenshotShadow& shadow, const QRectF& imageFrame,
        double cornerRadius, double layoutScale, CompositionCache& cache,
        double scaleLimit = std::numeric_limits<double>::infinity());
};

} // namespace glimplet
