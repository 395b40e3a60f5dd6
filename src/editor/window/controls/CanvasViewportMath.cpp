/*
 * Pure functions for the canvas zoom. fitScale finds the scale that shows the whole image within
 * the viewport less the margin, and the zoom limits are derived from that value. pinchZoom turns a
 * magnification into a zoom. apply computes one layout pass: the scale, the page and hosted sizes,
 * the centred hosted rect, and a scroll origin that keeps the anchor's content point still.
 */
#include "editor/window/controls/CanvasViewportMath.h"

#include <algorithm>
#include <cmath>

namespace glimplet {

namespace {

double atLeastOne(double value)
{
    return value >= 1 ? value : 1; // NaN fails the test and becomes 1
}

} // namespace

double CanvasViewportMath::fitScale(QSizeF logical, QSizeF visible)
{
    // The smaller ratio wins. With the visible size less the margin at 1000×500 and a logical size
    // of 800×600, the width allows 1.25 and the height allows 0.833, so the fit is 0.833.
    return std::min(atLeastOne(visible.width() - margin) / atLeastOne(logical.width()),
        atLeastOne(visible.height() - margin) / atLeastOne(logical.height()));
}

double CanvasViewportMath::lowestZoom(double fit)
{
    return std::min(1.0, fit);
}

double CanvasViewportMath::highestZoom(double fit)
{
    // The zoom range runs from min(1, fit) to max(4, 4·fit). With fit 0.5 that is 0.5 to 4; with
    // fit 2 it is 1 to 8.
    return std::max(4.0, 4 * fit);
}

double CanvasViewportMath::clampZoom(double zoom, double fit)
{
    return std::min(std::max(zoom, lowestZoom(fit)), highestZoom(fit));
}

std::optional<double> CanvasViewportMath::pinchZoom(double current, double fit, double magnification)
{
    const double factor = 1 + magnification;
    // The factor is floored at 0.1, so a large negative magnification cannot zero or flip the
    // zoom.
    const double proposed = current * (factor >= 0.1 ? factor : 0.1);
    // When the zoom starts at or above the fit and would shrink to it or below, no value is
    // returned instead of a zoom.
    if (proposed <= fit && current >= fit)
        return std::nullopt;
    return clampZoom(proposed, fit);
}

std::optional<CanvasViewportMath::Pass> CanvasViewportMath::apply(QSizeF visible, QSizeF logical,
    double nativeScale, std::optional<double> requestedZoom, const Frame& current,
    std::optional<QPointF> anchor)
{
    const double W = visible.width();
    const double H = visible.height();
    if (!(W > 0) || !(H > 0))
        return std::nullopt;
    // A non-finite, zero or negative native scale counts as 1.
    const double native = std::isfinite(nativeScale) && nativeScale > 0 ? nativeScale : 1;

    Pass pass;
    // The fit is divided by the native scale, so zoom values stay relative to it; the final scale
    // multiplies it back.
    pass.fit = fitScale(logical, visible) / native;
    const double zoom
        = requestedZoom && std::isfinite(*requestedZoom) ? clampZoom(*requestedZoom, pass.fit) : pass.fit;
    pass.scale = zoom * native;
    pass.hostedSize = QSizeF(logical.width() * pass.scale + margin, logical.height() * pass.scale + margin);
    pass.pageSize = QSizeF(std::max(W, pass.hostedSize.width()), std::max(H, pass.hostedSize.height()));
    pass.hostedRect = QRectF(QPointF((pass.pageSize.width() - pass.hostedSize.width()) / 2,
                                 (pass.pageSize.height() - pass.hostedSize.height()) / 2),
        pass.hostedSize);
    // When the geometry matches the current frame, its scroll origin is reused and `changed` stays
    // false.
    if (current.pageSize == pass.pageSize && current.scale == pass.scale
        && current.hostedSize == pass.hostedSize) {
        pass.scrollOrigin = current.scrollOrigin;
        return pass;
    }
    pass.changed = true;

    QPointF target;
    // A zero page size means there is no earlier frame, so the target stays at (0, 0) and the view
    // starts at the top left.
    if (current.pageSize != QSizeF(0, 0)) {
        // Keep the content point under the anchor there: measured from the page's centre it grows by r.
        const double r = current.scale > 0 ? pass.scale / current.scale : 1;
        const QPointF a = anchor.value_or(QPointF(W / 2, H / 2));
        const QPointF p
            = current.scrollOrigin + a - QPointF(current.pageSize.width() / 2, current.pageSize.height() / 2);
        // If the scale doubles (r = 2) with the anchor at the view's centre, a content point 100
        // right of the old page centre ends 200 right of the new one. The origin moves so that
        // point stays under the anchor.
        target = r * p + QPointF(pass.pageSize.width() / 2, pass.pageSize.height() / 2) - a;
    }
    // Clamped into [0, page − visible]. The page is never smaller than the view, so this range is
    // never empty.
    pass.scrollOrigin = QPointF(std::min(pass.pageSize.width() - W, std::max(target.x(), 0.0)),
        std::min(pass.pageSize.height() - H, std::max(target.y(), 0.0)));
    return pass;
}

} // namespace glimplet
