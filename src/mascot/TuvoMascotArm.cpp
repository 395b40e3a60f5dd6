/*
 * Paints one arm as a tapered tube around a quadratic curve and lays the outfit's sleeve over its
 * shoulder end. paint fills the outline polygon twice: dark at full width, then skin inset by 1.3.
 * It then strokes a trimmed piece of the centre line for the sleeve. sleeveFraction uses
 * curveLength to decide how far that piece reaches, and trimmedCentreLine turns the fraction into
 * a path measured by arc length. Every width is multiplied by scale.
 */
#include "mascot/TuvoMascotArm.h"
#include "mascot/MascotColours.h"

#include "mascot/MascotPainting.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace glimplet {

namespace {

const QColor kOutline = QColor::fromRgbF(0.13, 0.11, 0.09);

QPen sleevePen(const QBrush& brush, double width)
{
    QPen pen(brush, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

} // namespace

QPointF TuvoMascotArm::pointAt(double t) const
{
    // Written relative to the start so that a curve whose points coincide has no length at all.
    return start + 2 * t * (1 - t) * (control - start) + t * t * (end - start);
}

QPolygonF TuvoMascotArm::outline(double inset) const
{
    // The half-width at the shoulder is 8.5 for pink outfits and 10 otherwise.
    const double base = isPinkOutfit(style.outfit) ? 8.5 : 10;
    QPolygonF left;
    QPolygonF right;
    for (int i = 0; i <= 64; ++i) {
        const double t = i / 64.0;
        const QPointF point = pointAt(t);
        // The tangent is the curve's derivative. Its length is floored at 0.001, so coincident
        // points give no division by zero.
        const QPointF tangent = 2 * (1 - t) * (control - start) + 2 * t * (end - control);
        const double length = std::max(std::hypot(tangent.x(), tangent.y()), 0.001);
        const QPointF normal(-tangent.y() / length, tangent.x() / length);
        // The half-width holds at base until t 0.65, then narrows linearly to 7 at the wrist. With
        // base 10 and t 0.825, it is 10 − 3·0.5 = 8.5, minus inset, times scale.
        const double halfWidth = (base + (7 - base) * std::max((t - 0.65) / 0.35, 0.0) - inset) * scale;
        left.append(point + halfWidth * normal);
        // The right side is prepended, so joining the two walks down one edge and back up the
        // other as a single ring. Appending the first point closes it.
        right.prepend(point - halfWidth * normal);
    }
    QPolygonF polygon = left + right;
    polygon.append(polygon.first());
    return polygon;
}

double TuvoMascotArm::curveLength() const
{
    double length = 0;
    QPointF previous = pointAt(0);
    for (int i = 1; i <= 40; ++i) {
        const QPointF next = pointAt(i / 40.0);
        length += std::hypot(next.x() - previous.x(), next.y() - previous.y());
        previous = next;
    }
    return length;
}

double TuvoMascotArm::sleeveFraction() const
{
    const double length = curveLength();
    // This test rejects both zero and NaN lengths.
    if (!(length > 0))
        return 0;
    // Short sleeves (coverage below 0.5) cover 27 scaled units, capped at 80 %. Longer sleeves
    // stop 5 scaled units short of the wrist. For a length of 100 at scale 1, these give 0.27 and
    // 0.95.
    if (style.sleeveCoverage() < 0.5)
        return std::min(27 * scale / length, 0.8);
    return std::max(1 - 5 * scale / length, 0.0);
}

QPainterPath TuvoMascotArm::trimmedCentreLine(double from, double to) const
{
    // Trim by length, as a stroke along the curve is measured: walk a fine polyline of the curve.
    constexpr int samples = 256;
    std::vector<QPointF> points;
    std::vector<double> lengths;
    points.reserve(samples + 1);
    lengths.reserve(samples + 1);
    double total = 0;
    for (int i = 0; i <= samples; ++i) {
        const QPointF point = pointAt(double(i) / samples);
        if (i > 0)
            total += std::hypot(point.x() - points.back().x(), point.y() - points.back().y());
        points.push_back(point);
        lengths.push_back(total);
    }
    QPainterPath path;
    // An empty path comes back for a curve without length or an empty or reversed range; paint
    // checks for it.
    if (!(total > 0) || to <= from)
        return path;
    const double begin = std::clamp(from, 0.0, 1.0) * total;
    const double stop = std::clamp(to, 0.0, 1.0) * total;
    // lower_bound finds the first cumulative length at or past the distance. The index is clamped
    // to 1…samples so that index − 1 is valid, and the point is interpolated within that chord. A
    // zero-length chord gives f 0.
    const auto at = [&](double distance) {
        const auto upper = std::lower_bound(lengths.begin(), lengths.end(), distance);
        const std::size_t index = std::clamp<std::size_t>(upper - lengths.begin(), 1, samples);
        const double span = lengths[index] - lengths[index - 1];
        const double f = span > 0 ? (distance - lengths[index - 1]) / span : 0;
        return points[index - 1] + f * (points[index] - points[index - 1]);
    };
    path.moveTo(at(begin));
    // Only samples strictly inside the range are added, so the path follows the curve between its
    // two interpolated ends.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (lengths[i] > begin && lengths[i] < stop)
            path.lineTo(points[i]);
    }
    path.lineTo(at(stop));
    return path;
}

void TuvoMascotArm::paint(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kOutline);
    painter.drawPolygon(outline(0));
    painter.setBrush(style.skinColor());
    painter.drawPolygon(outline(1.3));

    // The sleeve is stroked twice, rim at 27 and garment at 24, which leaves a 1.5-unit rim on
    // each side. The gradient bounds are padded by 12, half the stroke width, so the gradient
    // spans the whole stroke.
    if (style.sleeveCoverage() > 0) {
        const double fraction = sleeveFraction();
        const bool pink = isPinkOutfit(style.outfit);
        const QPainterPath sleeve = trimmedCentreLine(0, fraction);
        if (!sleeve.isEmpty()) {
            painter.setBrush(Qt::NoBrush);
            const QColor rim = pink ? QColor::fromRgbF(0.64, 0.24, 0.42) : QColor::fromRgbF(0.16, 0.16, 0.16);
            painter.setPen(sleevePen(rim, 27 * scale));
            painter.drawPath(sleeve);
            const QRectF bounds
                = sleeve.boundingRect().adjusted(-12 * scale, -12 * scale, 12 * scale, 12 * scale);
            painter.setPen(
                sleevePen(MascotPainting::colorGradient(style.garmentColor(), bounds), 24 * scale));
            painter.drawPath(sleeve);
            // The highlight and the track stripe are inset at both ends. For a fraction under 0.04
            // the max makes to equal from, and trimmedCentreLine returns an empty path.
            if (pink) {
                painter.setPen(sleevePen(QColor::fromRgbF(1, 1, 1, 0.14), 12 * scale));
                painter.drawPath(trimmedCentreLine(0.02, std::max(fraction - 0.02, 0.02)));
            }
            if (style.outfit == QLatin1String("track")) {
                painter.setPen(sleevePen(QColor::fromRgbF(1, 1, 1, 0.65), 1.2 * scale));
                painter.drawPath(trimmedCentreLine(0.03, std::max(fraction - 0.03, 0.03)));
            }
        }
    }
    painter.restore();
}

} // namespace glimplet
