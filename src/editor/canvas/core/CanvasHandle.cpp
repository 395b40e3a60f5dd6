/*
 * Draws and hit-tests the round grab handles, and builds the dashed pen used for outlines. A
 * handle takes a press anywhere within half its diameter of its centre. Its painted bounds reach 6
 * points past that half, so the shadow and antialiasing fit inside. Painting saves and restores
 * the painter, so callers keep their own pen, brush and hints.
 */
#include "editor/canvas/core/CanvasHandle.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

namespace glimplet {

QRectF CanvasHandle::paintedBounds() const
{
    // With the 27-point diameter, half is 13.5 + 6 = 19.5, giving a 39-point square. The widest
    // shadow ring has radius 15.5 and sits 2 points lower, so it reaches 17.5 below the centre and
    // stays inside.
    const double half = diameter / 2 + 6;
    return { center - QPointF(half, half), QSizeF(2 * half, 2 * half) };
}

QPen dashedPen(const QColor& color, double width, double on, double off)
{
    QPen pen(color, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({ on / width, off / width }); // Qt counts dashes in pen widths
    pen.setMiterLimit(10);
    return pen;
}

bool CanvasHandle::contains(QPointF point) const
{
    // The boundary counts as inside: a point exactly 13.5 points from the centre hits.
    return QLineF(center, point).length() <= hitRadius;
}

void CanvasHandle::paint(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Black at 0.28 opacity, blurred by 4 points, 2 points below: a few widening rings of falling opacity.
    painter.setPen(Qt::NoPen);
    constexpr int kShadowRings = 4;
    // Rings are drawn from widest to narrowest, each at int(255 × 0.28 / 4) = 17 alpha. The
    // overlaps darken toward the middle. Their radii run from diameter/2 + 2 down to diameter/2 −
    // 1.
    for (int ring = kShadowRings; ring >= 1; --ring) {
        const double spread = 4.0 * ring / kShadowRings;
        painter.setBrush(QColor(0, 0, 0, int(255 * 0.28 / kShadowRings)));
        painter.drawEllipse(center + QPointF(0, 2), diameter / 2 + spread - 2, diameter / 2 + spread - 2);
    }
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(color);
    painter.drawEllipse(center, diameter / 2, diameter / 2);
    painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Glyph strokes scale with the diameter: g is 6.75 points for a 27-point handle.
    const double g = diameter / 4;
    switch (glyph) {
    case Glyph::move:
        painter.drawEllipse(center, g * 0.8, g * 0.8);
        painter.drawLine(center - QPointF(g * 1.3, 0), center + QPointF(g * 1.3, 0));
        painter.drawLine(center - QPointF(0, g * 1.3), center + QPointF(0, g * 1.3));
        break;
    case Glyph::resize:
        painter.drawLine(center - QPointF(g, g), center + QPointF(g, g));
        painter.drawLine(center - QPointF(g, g), center - QPointF(g, g * 0.2));
        painter.drawLine(center - QPointF(g, g), center - QPointF(g * 0.2, g));
        painter.drawLine(center + QPointF(g, g), center + QPointF(g, g * 0.2));
        painter.drawLine(center + QPointF(g, g), center + QPointF(g * 0.2, g));
        break;
    case Glyph::rotate: {
        const QRectF arc(center - QPointF(g, g), QSizeF(2 * g, 2 * g));
        // Qt measures angles in sixteenths of a degree. Starting at the top, −270° sweeps
        // clockwise three quarters round. The two lines that follow form an arrowhead at the arc's
        // start.
        painter.drawArc(arc, 90 * 16, -270 * 16);
        painter.drawLine(center + QPointF(0, -g), center + QPointF(-g * 0.6, -g * 1.5));
        painter.drawLine(center + QPointF(0, -g), center + QPointF(-g * 0.6, -g * 0.4));
        break;
    }
    }
    painter.restore();
}

} // namespace glimplet
