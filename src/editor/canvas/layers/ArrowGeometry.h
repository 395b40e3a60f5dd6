#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <optional>

namespace glimplet {

// Pure geometry of arrows, in canvas points unless a name says unit.
namespace ArrowGeometry {

constexpr double headHalfAngle = 3.14159265358979323846 / 5.5;

// The open chevron of an arrow head whose tip is `tip`, pointing along `angle` (radians, y down).
QPainterPath head(QPointF tip, double angle, double lineWidth);
// The direction into an end from its reference point (the curve point, else the other end).
double endAngle(QPointF end, QPointF reference);
// The quadratic curve point that bends a straight arrow from `start` to `end` through the drawn samples,
// as a unit point of a canvas of `canvas` points, clamped to 0.035…0.965; nothing for a short chord (12
// points or less), fewer than four samples, a bend under 8 points or a canvas without area.
std::optional<QPointF> fitArrowCurve(
    const QList<QPointF>& samples, QPointF start, QPointF end, QSizeF canvas);

} // namespace ArrowGeometry

} // namespace glimplet
