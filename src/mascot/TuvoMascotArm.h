#pragma once

#include "mascot/TuvoMascotStyle.h"

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

class QPainter;

namespace glimplet {

// One arm of the figure: a tube along the quadratic curve from the shoulder (`start`) through the elbow
// handle (`control`) to the wrist (`end`), outlined, skin-filled and covered by the outfit's sleeve. Drawn in
// the caller's coordinates; widths are multiplied by `scale`.
struct TuvoMascotArm {
    QPointF start;
    QPointF control;
    QPointF end;
    double scale = 1;
    TuvoMascotStyle style;

    QPointF pointAt(double t) const;
    // The tube's closed outline, narrowed by `inset` points on each side (65 samples).
    QPolygonF outline(double inset) const;
    // Length of the curve from 40 chords.
    double curveLength() const;
    // Fraction of the curve's length that the sleeve covers; 0 for a curve without length.
    double sleeveFraction() const;
    // The centre line between two fractions of its length.
    QPainterPath trimmedCentreLine(double from, double to) const;

    void paint(QPainter& painter) const;
};

} // namespace glimplet
