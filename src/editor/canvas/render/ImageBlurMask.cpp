/*
 * Paints the mask that decides where the blurred copy shows, from the adjustments' style, focus,
 * centre and angle, each with a default when unset. The centre is in fractions of the area; focus
 * and soft edge are fractions of the shorter side.
 */
#include "editor/canvas/render/ImageBlurMask.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace glimplet {

double ImageBlurMask::focusRadius(const ImageAdjustments& adjustments, QSizeF size)
{
    // Focus times half the shorter side: the default 0.34 on 400 × 300 gives 51.
    return adjustments.blurFocus.value_or(defaultFocus) * std::min(size.width(), size.height()) / 2;
}

void ImageBlurMask::paint(QPainter& painter, const QRectF& area, const ImageAdjustments& adjustments)
{
    const ImageBlurStyle style = adjustments.blurStyle.value_or(ImageBlurStyle::uniform);
    if (style == ImageBlurStyle::uniform) {
        // All black: the blurred copy shows everywhere.
        painter.fillRect(area, Qt::black);
        return;
    }
    const double w = area.width();
    const double h = area.height();
    const double m = std::min(w, h);
    const double focus = adjustments.blurFocus.value_or(defaultFocus);
    const QPointF unitCenter = adjustments.blurCenter.value_or(defaultCenter);
    const QPointF center(area.left() + unitCenter.x() * w, area.top() + unitCenter.y() * h);
    const QColor clear(0, 0, 0, 0);
    if (style == ImageBlurStyle::radial) {
        // On 400 × 300 with the default focus: outer = 0.64 × 150 = 96. The sharp disc ends at
        // 51/96 ≈ 0.53, and the mask reaches full black at 96.
        const double outer = (focus + softEdge) * m / 2;
        // Zero, negative or NaN radii paint nothing.
        if (!(outer > 0))
            return;
        QRadialGradient gradient(center, outer);
        gradient.setColorAt(0, clear);
        gradient.setColorAt(focus * m / 2 / outer, clear);
        gradient.setColorAt(1, Qt::black);
        painter.fillRect(area, gradient);
        return;
    }
    // Tilt: a gradient along the axis across the band, long enough to reach every corner.
    const double theta = adjustments.blurAngle.value_or(0) * std::numbers::pi / 180;
    // Twice the diagonal, so from any centre inside the area the gradient's ends lie beyond every
    // corner.
    const double length = std::max(1.0, 2 * std::hypot(w, h));
    // The direction (−sin, cos) is across the band, so angle 0 gives a horizontal band. Dividing
    // by the side lengths turns the pixel half-length into fractions of the area; the max keeps a
    // zero side from dividing by zero.
    const double dx = -std::sin(theta) * length / (2 * std::max(1.0, w));
    const double dy = std::cos(theta) * length / (2 * std::max(1.0, h));
    const QPointF start(area.left() + (unitCenter.x() - dx) * w, area.top() + (unitCenter.y() - dy) * h);
    const QPointF end(area.left() + (unitCenter.x() + dx) * w, area.top() + (unitCenter.y() + dy) * h);
    // The band's half height and soft edge as fractions of the gradient. For 400 × 300: length
    // 1000, a = 0.051, f = 0.09, giving stops at 0.359, 0.449, 0.551 and 0.641.
    const double a = focus * m / (2 * length);
    const double f = softEdge * m / length;
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, Qt::black);
    // The clamps keep positions valid when the band is wider than the gradient.
    gradient.setColorAt(std::clamp(0.5 - a - f, 0.0, 1.0), Qt::black);
    gradient.setColorAt(std::clamp(0.5 - a, 0.0, 1.0), clear);
    gradient.setColorAt(std::clamp(0.5 + a, 0.0, 1.0), clear);
    gradient.setColorAt(std::clamp(0.5 + a + f, 0.0, 1.0), Qt::black);
    gradient.setColorAt(1, Qt::black);
    painter.fillRect(area, gradient);
}

} // namespace glimplet
