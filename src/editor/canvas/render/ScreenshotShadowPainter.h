#pragma once

#include "editor/model/ScreenshotShadow.h"

#include <QPainterPath>
#include <QRectF>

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

    static void paint(QPainter& painter, const ScreenshotShadow& shadow, const QRectF& imageFrame,
        double cornerRadius, double layoutScale, CompositionCache& cache);
};

} // namespace glimplet
