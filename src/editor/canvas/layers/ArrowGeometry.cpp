/*
 * Builds arrow heads, the direction into each end, and the curve point that bends an arrow through
 * a drawn stroke.
 */
#include "editor/canvas/layers/ArrowGeometry.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace glimplet::ArrowGeometry {

QPainterPath head(QPointF tip, double angle, double lineWidth)
{
    // The arms are 16 points longer than the line width, and at least 12. A 4-point line gets
    // 20-point arms.
    const double arm = std::max(lineWidth + 16, 12.0);
    QPainterPath path;
    path.moveTo(
        tip.x() - arm * std::cos(angle - headHalfAngle), tip.y() - arm * std::sin(angle - headHalfAngle));
    path.lineTo(tip);
    path.lineTo(
        tip.x() - arm * std::cos(angle + headHalfAngle), tip.y() - arm * std::sin(angle + headHalfAngle));
    return path;
}

double endAngle(QPointF end, QPointF reference)
{
    // The angle runs from the reference to the end, so a head drawn with it points away from the
    // reference.
    return std::atan2(end.y() - reference.y(), end.x() - reference.x());
}

std::optional<QPointF> fitArrowCurve(const QList<QPointF>& samples, QPointF start, QPointF end, QSizeF canvas)
{
    const QPointF chord = end - start;
    const double d2 = QPointF::dotProduct(chord, chord);
    // 144 is 12 squared, so the chord length is compared without a square root.
    if (d2 <= 144 || samples.size() < 4)
        return std::nullopt;
    double bestDistance = -1;
    double bestT = 0;
    QPointF best;
    // Only interior samples are tried; the first and last are skipped. The sample farthest from
    // its projection on the chord wins. t is clamped to 0.15…0.85, so the bend never sits at an
    // end.
    for (qsizetype i = 1; i + 1 < samples.size(); ++i) {
        const QPointF q = samples[i];
        const double t = std::clamp(QPointF::dotProduct(q - start, chord) / d2, 0.15, 0.85);
        const double distance = QLineF(q, start + t * chord).length();
        if (distance > bestDistance) {
            bestDistance = distance;
            bestT = t;
            best = q;
        }
    }
    if (bestDistance < 8)
        return std::nullopt;
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return std::nullopt;
    const double t = bestT;
    // This solves B(t) = (1−t)²S + 2t(1−t)C + t²E for C, so the curve passes through the chosen
    // sample at t. Because of the clamp, k is at least 2 × 0.15 × 0.85 = 0.255 and never zero.
    const double k = 2 * t * (1 - t);
    const QPointF control = (best - (1 - t) * (1 - t) * start - t * t * end) / k;
    return QPointF(std::clamp(control.x() / canvas.width(), 0.035, 0.965),
        std::clamp(control.y() / canvas.height(), 0.035, 0.965));
}

} // namespace glimplet::ArrowGeometry
