#pragma once

#include "editor/model/ShapeKind.h"

#include <QPainterPath>
#include <QRectF>

namespace glimplet {

// The closed outline of each shape kind in a rectangle, in the rectangle's coordinates.
namespace ShapePaths {

// Apex at the top centre, base along the bottom, stretched to the rectangle.
QPainterPath triangle(const QRectF& rect);
// Corners at the middles of the four sides.
QPainterPath diamond(const QRectF& rect);
// Five points, the first straight up; outer radius half the shorter side, inner radius 0.44 of that,
// centred, so the star keeps its proportions in any rectangle.
QPainterPath star(const QRectF& rect);
constexpr double starInnerRatio = 0.44;
// A rounded body over the top 78 % with a tail below it leaning left; corner radius
// min(0.18 × shorter side, 18), corners as quadratic curves on the body's corners.
QPainterPath speechBubble(const QRectF& rect);
double speechBubbleCornerRadius(const QRectF& rect);
double speechBubbleBodyBottom(const QRectF& rect);
// A rounded rectangle whose corners follow a smooth (continuous) curve rather than a circular arc.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);

// The outline of `kind` in `rect`.
QPainterPath outline(ShapeKind kind, const QRectF& rect);

} // namespace ShapePaths

} // namespace glimplet
