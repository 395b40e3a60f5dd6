#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <utility>

namespace glimplet {

// Pure geometry shared by the canvas, the crop controls and the quick shelf. Each handles empty or
// degenerate input itself and never fails.

// Keeps `point` inside a rectangle of `size` at the origin, at least `margin` from every edge; the margin
// shrinks to half the shorter side when the rectangle is too small for it. An empty size gives (0, 0).
QPointF clampPointInBounds(QPointF point, QSizeF size, double margin);

// Moves two unit-square points together by (dx, dy), shortened so that both stay inside the unit square.
std::pair<QPointF, QPointF> translatePointsWithinUnitSquare(
    QPointF first, QPointF second, double dx, double dy);

// The largest rectangle of width-to-height `ratio` centred in `rect`; the zero rectangle when the ratio or
// the rectangle is not positive.
QRectF aspectFitRect(double ratio, const QRectF& rect);

// A crop of `ratio` in unit-square coordinates, centred where `crop` is and no larger than the square.
QRectF centeredCropRect(const QRectF& crop, double ratio);

} // namespace glimplet
