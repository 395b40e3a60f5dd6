#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace glimplet {

// The arithmetic of the canvas viewport, without widgets. Zoom is relative to the canvas's native size:
// the scale applied, in view points per logical unit, is zoom × native scale. A margin of 28 points
// surrounds the canvas on every side, so 56 points of each visible dimension never hold canvas.
struct CanvasViewportMath {
    static constexpr double margin = 56; // both sides together

    // The largest scale (points per logical unit) at which a canvas of `logical` units plus the margin fits
    // `visible`. Logical sides below 1 count as 1; a visible side of 57 points or less leaves 1 point.
    static double fitScale(QSizeF logical, QSizeF visible);

    // The zoom range around a fit zoom: down to the fit or 100 %, whichever is smaller, up to 400 % or four
    // times the fit, whichever is larger.
    static double lowestZoom(double fit);
    static double highestZoom(double fit);
    static double clampZoom(double zoom, double fit);

    // What one pinch step asks for: `magnification` is the gesture's relative change (0.1 = 10 % larger),
    // never shrinking by more than a factor of 10. Absent means back to fit: a pinch from at or above the
    // fit that would end at or below it.
    static std::optional<double> pinchZoom(double current, double fit, double magnification);

    // What the viewport shows now.
    struct Frame {
        QSizeF pageSize { 0, 0 }; // 0 × 0 before the first pass
        double scale = 1;
        QSizeF hostedSize { 0, 0 };
        QPointF scrollOrigin;
    };

    // One pass: the zoom applied and where everything goes.
    struct Pass {
        double fit = 1; // the fit zoom, to report
        double scale = 1;
        QSizeF hostedSize;
        QSizeF pageSize;
        QRectF hostedRect; // the canvas, centred on the page
        QPointF scrollOrigin; // within 0 … page size − visible size
        bool changed = false; // false: nothing moves, the scroll position stays where the user left it
    };

    // The pass for a visible area of `visible` points; nothing when it has no area. `anchor` is the point
    // of the visible area (origin at its top left) whose content stays in place when the scale changes;
    // absent means its centre. A non-finite or non-positive native scale counts as 1.
    static std::optional<Pass> apply(QSizeF visible, QSizeF logical, double nativeScale,
        std::optional<double> requestedZoom, const Frame& current, std::optional<QPointF> anchor);
};

} // namespace glimplet
