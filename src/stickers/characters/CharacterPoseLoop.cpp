/*
 * Builds the stroke of the pose-loop indicator and the parts of it to draw bright.
 * characterPoseLoopPath scales a fixed five-curve shape to a rectangle's size. trimmedPath
 * flattens any path into a polyline and cuts out the stretch between two fractions of its arc
 * length. poseLoopPhase turns a clock reading into where the bright segment starts, and
 * poseLoopStretches splits a segment that runs past the end into two stretches. Both stroke widths
 * grow with the indicator but keep a floor.
 */
#include "stickers/characters/CharacterPoseLoop.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace glimplet {

QPainterPath characterPoseLoopPath(const QRectF& rect)
{
    // One grid unit per axis: a 20 × 40 rect gives u = 0.5 and v = 1, so the grid point (34, 17)
    // lands at (17, 17); the rect's position plays no part.
    const double u = rect.width() / 40;
    const double v = rect.height() / 40;
    const auto at = [u, v](double x, double y) { return QPointF(x * u, y * v); };
    QPainterPath path(at(6, 28));
    path.cubicTo(at(9, 17), at(24, 12), at(34, 17));
    path.cubicTo(at(30, 16), at(23, 17), at(20, 18));
    path.cubicTo(at(16, 13), at(16, 6), at(20, 5));
    path.cubicTo(at(28, 7), at(19, 31), at(10, 34));
    // The last curve ends on the starting point (6, 28), so the loop looks closed while the
    // subpath stays open, with a single start for trimming to measure from.
    path.cubicTo(at(5, 36), at(3, 31), at(6, 28));
    return path;
}

namespace {

// The path as a fine polyline: every cubic curve sampled at even steps of its parameter.
QList<QPointF> flattened(const QPainterPath& path)
{
    // Five curves give one moveTo point plus 5 × 32 = 160 sampled points.
    constexpr int kStepsPerCurve = 32;
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        // Qt stores a curve as a curveTo element (first control point) followed by two data
        // elements; the curve starts at the last point already emitted, so a curve with no earlier
        // point is taken as plain points instead.
        if (element.isCurveTo() && i + 2 < path.elementCount() && !points.isEmpty()) {
            const QPointF p0 = points.last();
            const QPointF p1 = element;
            const QPointF p2 = path.elementAt(i + 1);
            const QPointF p3 = path.elementAt(i + 2);
            for (int step = 1; step <= kStepsPerCurve; ++step) {
                const double t = double(step) / kStepsPerCurve;
                const double s = 1 - t;
                // Cubic Bézier in Bernstein form; at t = 1 it gives exactly p3, so the next curve
                // starts from the true end point.
                points.append(s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3);
            }
            // Skips the two data elements already used as p2 and p3.
            i += 2;
        } else {
            points.append(QPointF(element));
        }
    }
    return points;
}

} // namespace

QPainterPath trimmedPath(const QPainterPath& path, double from, double to)
{
    // Out-of-range fractions are clamped, so from = -0.1 counts as 0.
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    QPainterPath trimmed;
    const QList<QPointF> points = flattened(path);
    // An empty or reversed range, or a path with fewer than two points, gives an empty path.
    if (to <= from || points.size() < 2)
        return trimmed;
    // lengths[i] is the arc length from the first point to points[i]; it never decreases, which
    // the lower_bound below relies on.
    QList<double> lengths { 0 };
    for (qsizetype i = 1; i < points.size(); ++i)
        lengths.append(lengths.last() + QLineF(points[i - 1], points[i]).length());
    const double total = lengths.last();
    const auto pointAt = [&](double distance) {
        // Searching from index 1 keeps i - 1 valid, and the clamp keeps a distance at or past the
        // total on the last segment. Example: lengths {0, 2, 5} and distance 3 give i = 2 and f =
        // 1/3. A zero-length segment gives f = 0 instead of dividing by zero.
        const auto upper = std::lower_bound(lengths.cbegin() + 1, lengths.cend(), distance);
        const qsizetype i = std::min<qsizetype>(upper - lengths.cbegin(), points.size() - 1);
        const double span = lengths[i] - lengths[i - 1];
        const double f = span > 0 ? (distance - lengths[i - 1]) / span : 0;
        return points[i - 1] + (points[i] - points[i - 1]) * f;
    };
    const double start = from * total;
    const double end = to * total;
    trimmed.moveTo(pointAt(start));
    for (qsizetype i = 1; i < points.size(); ++i) {
        // Only points strictly between the two cut points are added, so a point exactly at start
        // or end is not repeated.
        if (lengths[i] > start && lengths[i] < end)
            trimmed.lineTo(points[i]);
    }
    trimmed.lineTo(pointAt(end));
    return trimmed;
}

double poseLoopPhase(double seconds, bool animated)
{
    if (!animated)
        return 0.08;
    // Example: 3.0 s gives 0.5 / 1.25 = 0.4. fmod keeps the sign of its argument, so a negative
    // reading is moved up into [0, 1).
    double phase = std::fmod(seconds, 1.25) / 1.25;
    if (phase < 0)
        phase += 1;
    return phase;
}

QList<PoseLoopStretch> poseLoopStretches(double phase)
{
    // Example: phase 0.9 gives {0.9, 1} and a wrapped {0, 0.12}.
    const double end = phase + 0.22;
    QList<PoseLoopStretch> stretches { { phase, std::min(1.0, end) } };
    if (end > 1)
        stretches.append({ 0, end - 1 });
    return stretches;
}

double poseLoopTrackWidth(double size)
{
    // Example: size 40 gives 3; size 16 gives 1.2, raised to the 1.5 floor.
    return std::max(0.075 * size, 1.5);
}

double poseLoopSegmentWidth(double size)
{
    // Example: size 40 gives 4; size 16 gives 1.6, raised to the 2.0 floor.
    return std::max(0.1 * size, 2.0);
}

} // namespace glimplet
