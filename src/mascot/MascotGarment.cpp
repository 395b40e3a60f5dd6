/*
 * Paints the generic shirt torso as one closed outline filled with the style's garment colour,
 * then layers outfit details on top. Every outfit gets side seams and a hem line. "shirt" and
 * "vest" add a placket with buttons, "shirt" adds a collar, "track" adds a zip with piping and
 * "knit" adds vertical ribs. A few outline points move by outfit: "vest" and "tank" get narrower
 * armholes, and "vest" also gets a shorter hem and a deeper neck curve. All the drawing sits
 * between save and restore, so the caller's pen, brush and hints come back unchanged.
 */
#include "mascot/MascotGarment.h"
#include "mascot/MascotColours.h"

#include "mascot/MascotPainting.h"

#include <QPainter>
#include <QPainterPath>

namespace glimplet {

namespace {

using MascotPainting::roundPen;

QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, opacity);
}

using mascotcolours::white;

} // namespace

void MascotGarment::paint(QPainter& painter) const
{
    const QString& outfit = style.outfit;
    const bool vest = outfit == QLatin1String("vest");
    const bool tank = outfit == QLatin1String("tank");
    const bool shirt = outfit == QLatin1String("shirt");
    // Vest and tank move each armhole point 17 units inward (34 against 17, 126 against 143),
    // which leaves the shoulders bare.
    const double armholeLeft = vest || tank ? 34 : 17;
    const double armholeRight = vest || tank ? 126 : 143;
    // Both values are curve control points, not end points: the hem curve still ends at y 234, and
    // the neck dips toward 176 to form the vest's V instead of toward 136.
    const double hem = vest ? 220 : 246;
    const double neck = vest ? 176 : 136;

    QPainterPath silhouette;
    silhouette.moveTo(62, 107);
    silhouette.quadTo(39, 116, 25, 126);
    silhouette.lineTo(armholeLeft, 150);
    silhouette.lineTo(36, 157);
    silhouette.quadTo(40, 198, 34, 234);
    silhouette.quadTo(80, hem, 126, 234);
    silhouette.quadTo(120, 198, 124, 157);
    silhouette.lineTo(armholeRight, 150);
    silhouette.lineTo(135, 126);
    silhouette.quadTo(121, 116, 98, 107);
    silhouette.quadTo(80, neck, 62, 107);
    silhouette.closeSubpath();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgbF(0.18, 0.18, 0.18), 1));
    painter.setBrush(style.garmentColor());
    painter.drawPath(silhouette);
    // Cleared so the seam, hem and placket strokes below draw as lines only, not as filled shapes.
    painter.setBrush(Qt::NoBrush);

    painter.setPen(roundPen(black(0.12), 1));
    painter.drawLine(QPointF(43, 166), QPointF(46, 212));
    painter.drawLine(QPointF(117, 166), QPointF(114, 212));
    painter.setPen(roundPen(black(0.2), 1));
    const QPointF hemLine[] = { { 38, 230 }, { 80, 234 }, { 122, 230 } };
    painter.drawPolyline(hemLine, 3);

    if (shirt || vest) {
        painter.setPen(roundPen(black(0.25), 1));
        painter.drawLine(QPointF(80, vest ? 143 : 121), QPointF(80, 232));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::gray);
        // Places buttons every 18 units up to y 222: the shirt gets five (137, 155, 173, 191, 209)
        // and the vest gets four (154 to 208), each starting just below its placket's top.
        for (double y = vest ? 154 : 137; y <= 222; y += 18)
            painter.drawEllipse(QRectF(78, y, 3, 3));
        painter.setBrush(Qt::NoBrush);
    }
    if (shirt) {
        painter.setPen(roundPen(Qt::gray, 0.7));
        // The collar halves are filled with the garment colour so they cover the neckline and the
        // top of the placket beneath them.
        painter.setBrush(style.garmentColor());
        const QPointF left[] = { { 61, 107 }, { 80, 122 }, { 62, 139 }, { 52, 115 } };
        const QPointF right[] = { { 99, 107 }, { 80, 122 }, { 98, 139 }, { 108, 115 } };
        painter.drawPolygon(left, 4);
        painter.drawPolygon(right, 4);
        painter.setBrush(Qt::NoBrush);
    }
    if (outfit == QLatin1String("track")) {
        painter.setPen(roundPen(white(0.7), 1.5));
        painter.drawLine(QPointF(80, 124), QPointF(80, 235));
        painter.setPen(roundPen(white(0.65), 1));
        const QPointF left[] = { { 58, 118 }, { 47, 150 }, { 50, 225 } };
        const QPointF right[] = { { 102, 118 }, { 113, 150 }, { 110, 225 } };
        painter.drawPolyline(left, 3);
        painter.drawPolyline(right, 3);
    }
    if (outfit == QLatin1String("knit")) {
        painter.setPen(roundPen(white(0.12), 0.7));
        // Draws seventeen ribs, from x 48 to x 112 in steps of 4.
        for (double x = 48; x <= 112; x += 4)
            painter.drawLine(QPointF(x, 137), QPointF(x, 229));
    }
    painter.restore();
}

} // namespace glimplet
