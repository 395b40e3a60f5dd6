#pragma once

#include "editor/model/ColorStop.h"
#include "editor/model/GradientKind.h"

#include <QGradient>
#include <QList>
#include <QRectF>
#include <memory>

class QPainter;

namespace glimplet {

class CompositionCache;
struct CompositionInputs;

// The backdrop behind the screenshot, by the document's backdrop mode: the backdrop image (covering the
// canvas, blurred), the gradient, a solid colour, or for a clear canvas the checkerboard in the editor and
// nothing in an export.
struct BackdropPainter {
    // A radial backdrop gradient ends this far from the centre, in view points.
    static constexpr double radialRadius = 620;

    // The backdrop gradient over `rect`: stops sorted by location (equal locations keep their order), angle
    // in degrees with y pointing down. Nothing for an empty stop list.
    static std::unique_ptr<QGradient> gradient(
        const QList<ColorStop>& stops, GradientKind kind, double angle, const QRectF& rect);

    static void paint(QPainter& painter, const CompositionInputs& inputs, const QRectF& canvasRect,
        CompositionCache& cache);
};

// Gradient stops of `stops` sorted by location (a stable sort), each a hair after an equal predecessor so
// that both survive; `reversed` maps location t to 1 − t.
QGradientStops sortedGradientStops(const QList<ColorStop>& stops, bool reversed = false);

} // namespace glimplet
