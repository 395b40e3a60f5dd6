/*
 * Paints the torso garment for the detailed outfits in the figure's box coordinates, choosing
 * every shape from the outfit's id string. paint first derives flags and measures from the id:
 * cropped, dress, jacket, open front, sleeved, hem height and hem width. It then draws the layers
 * that sit beneath the body shape, fills one shared silhouette, and draws each outfit's details
 * clipped to that silhouette. The small helpers set pen and brush on the shared painter and clear
 * the brush afterwards, so later steps start unfilled unless they set a brush. An id matching none
 * of the lists gets only the plain silhouette and the hem line.
 */
#include "mascot/ReferenceGarment.h"
#include "mascot/MascotColours.h"

#include "mascot/MascotPainting.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace glimplet {

namespace {

// The dark line colour; ink() returns it at a chosen alpha.
const QColor kInk = QColor::fromRgbF(0.22, 0.16, 0.17);

// The colour is taken by value, so the caller's copy is untouched. The opacity replaces any
// existing alpha rather than multiplying it, so withOpacity(garment, 0.85) is 85% even for a
// half-transparent garment.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(opacity);
    return color;
}

QColor ink(double opacity)
{
    return withOpacity(kInk, opacity);
}

using mascotcolours::white;

// Flat caps and miter joins keep outline ends crisp. Soft detail lines use
// MascotPainting::roundPen instead.
QPen plainPen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The pen is left set but the brush is cleared, so a stroke drawn next is not filled by accident.
void fillPolygon(
    QPainter& painter, std::initializer_list<QPointF> points, const QColor& fill, const QPen& pen)
{
    const QPolygonF polygon(points);
    painter.setBrush(fill);
    painter.setPen(pen);
    painter.drawPolygon(polygon);
    painter.setBrush(Qt::NoBrush);
}

void polyline(QPainter& painter, std::initializer_list<QPointF> points, const QPen& pen)
{
    const QPolygonF line(points);
    painter.setPen(pen);
    painter.drawPolyline(line);
}

// An exact, case-sensitive match of id against each listed name; an empty list gives false.
bool isOneOf(const QString& id, std::initializer_list<const char*> ids)
{
    for (const char* candidate : ids) {
        if (id == QLatin1String(candidate))
            return true;
    }
    return false;
}

} // namespace

void ReferenceGarment::paint(QPainter& painter) const
{
    const QString& outfit = style.outfit;
    const QColor garment = style.garmentColor();
    const QColor skin = style.skinColor();
    const QPen edge = plainPen(ink(0.65), 0.7);

    // Any id ending in "dress" counts as a dress, so it gets the long hem without being listed
    // anywhere.
    const bool dress = outfit.endsWith(QLatin1String("dress"));
    const bool cropped = isOneOf(outfit, { "crop-shirt", "crop-tank", "sport-bra", "denim-jacket" });
    const bool jacket
        = isOneOf(outfit, { "leather", "leather-hood", "orange-jacket", "puffer", "denim-jacket" });
    const bool openFront
        = isOneOf(outfit, { "crop-shirt", "oversized", "tie-blouse", "orange-jacket", "denim-jacket" });
    const bool sleeved = style.sleeveCoverage() > 0;
    // The cropped check wins: an id that is both cropped and dress-suffixed would get 176.
    // Otherwise a dress hangs to 302, past the 240-point box, and everything else ends at 237.
    const double hemY = cropped ? 176 : dress ? 302 : 237;
    // The three full-skirted dresses flare to x = 20 at the hem; the right hem point mirrors it as
    // 160 − hemX, here 140, against 126 for the usual 34.
    const double hemX = isOneOf(outfit, { "lace-dress", "cape-dress", "floral-dress" }) ? 20 : 34;
    // Dresses pull the side control points inward (54 and 106 instead of 40 and 120) and raise
    // them, so the waist curves in before the skirt flares.
    const double sideY = dress ? 170 : 193;
    const double sideLeft = dress ? 54 : 40;
    const double sideRight = dress ? 106 : 120;

    // The outer save pairs with the last restore to return the caller's pen, brush and hints. The
    // inner save at the clip scopes only the clip.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Under-layers, which the silhouette covers at the top.
    if (cropped) {
        // The bare midriff and the dark waistband are drawn first, so the silhouette covers their
        // tops where they overlap at 165–176.
        fillPolygon(painter, { { 39, 165 }, { 121, 165 }, { 118, 215 }, { 42, 215 } }, skin, edge);
        fillPolygon(painter, { { 42, 208 }, { 118, 208 }, { 128, 238 }, { 32, 238 } },
            QColor::fromRgbF(0.19, 0.27, 0.36), edge);
        polyline(painter, { { 43, 215 }, { 117, 215 } }, MascotPainting::roundPen(white(0.35), 0.8));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::gray);
        painter.drawEllipse(QRectF(78.5, 213.5, 3, 3));
    }
    // The cape panels hang behind the body shape and outside it, so they are drawn before the
    // silhouette and are not clipped.
    if (outfit == QLatin1String("cape-dress")) {
        const QColor cape = withOpacity(garment, 0.85);
        fillPolygon(painter, { { 29, 125 }, { 9, 199 }, { 37, 178 }, { 58, 116 } }, cape, edge);
        fillPolygon(painter, { { 131, 125 }, { 151, 199 }, { 123, 178 }, { 102, 116 } }, cape, edge);
    }

    // High necks lift the neckline's control point from 130 to 110, which turns the scoop into a
    // shallow curve.
    const bool highNeck = isOneOf(outfit, { "halter-dress", "floral-dress", "rib-dress" });
    QPainterPath silhouette;
    silhouette.moveTo(62, 107);
    silhouette.quadTo(39, 115, 25, 126);
    // Sleeved outfits push the shoulder corner out to x = 17, and to 143 on the right, widening
    // the silhouette into short sleeves.
    silhouette.lineTo(sleeved ? 17 : 34, 150);
    silhouette.lineTo(38, 158);
    silhouette.quadTo(sideLeft, sideY, hemX, hemY);
    // The hem dips through x = 80. The halter dress sags 20 below hemY; all others sag 5.
    silhouette.quadTo(80, outfit == QLatin1String("halter-dress") ? hemY + 20 : hemY + 5, 160 - hemX, hemY);
    silhouette.quadTo(sideRight, sideY, 122, 158);
    silhouette.lineTo(sleeved ? 143 : 126, 150);
    silhouette.lineTo(135, 126);
    silhouette.quadTo(121, 115, 98, 107);
    silhouette.quadTo(80, highNeck ? 110 : 130, 62, 107);
    silhouette.closeSubpath();

    // The diagonal gradient runs from slightly see-through at the top-left shoulder to solid by
    // mid-torso.
    QLinearGradient shading(QPointF(25, 120), QPointF(140, 235));
    shading.setColorAt(0, withOpacity(garment, 0.9));
    shading.setColorAt(0.5, garment);
    shading.setColorAt(1, garment);
    painter.setBrush(shading);
    painter.setPen(plainPen(kInk, 0.8));
    painter.drawPath(silhouette);
    painter.setBrush(Qt::NoBrush);

    painter.save();
    // Intersecting keeps any clip the caller already set. Everything down to the final hem line
    // stays inside the silhouette.
    painter.setClipPath(silhouette, Qt::IntersectClip);

    if (isOneOf(
            outfit, { "halter-dress", "floral-dress", "sport-bra", "racer", "athletic-tank", "crop-tank" })) {
        // Bare shoulders are painted over the garment in skin, so strap and tank outfits share the
        // same sleeve-less silhouette.
        fillPolygon(painter, { { 25, 126 }, { 59, 110 }, { 51, 147 }, { 33, 153 } }, skin, Qt::NoPen);
        fillPolygon(painter, { { 135, 126 }, { 101, 110 }, { 109, 147 }, { 127, 153 } }, skin, Qt::NoPen);
    }
    if (isOneOf(outfit, { "sport-bra", "racer" })) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(outfit == QLatin1String("racer") ? 0.22 : 0.09));
        painter.drawRoundedRect(QRectF(48, 137, 64, 38), 18, 18);
        painter.setBrush(Qt::NoBrush);
        polyline(painter, { { 39, 171 }, { 121, 171 } }, MascotPainting::roundPen(ink(0.4), 2));
    }
    if (openFront) {
        if (isOneOf(outfit, { "orange-jacket", "denim-jacket" })) {
            const QColor inner = outfit == QLatin1String("orange-jacket") ? QColor::fromRgbF(0.4, 0.64, 0.83)
                                                                          : QColor(Qt::red);
            // The inner shirt runs from the neckline down to whatever hem this outfit has, so it
            // follows the cropped denim jacket as well.
            fillPolygon(painter, { { 67, 113 }, { 93, 113 }, { 105, hemY }, { 55, hemY } }, inner, edge);
            if (outfit == QLatin1String("orange-jacket")) {
                // Stripes fall at x = 61, 67, … 97, seven in all, over the orange jacket's inner
                // shirt.
                for (double x = 61; x <= 97; x += 6)
                    polyline(painter, { { x, 128 }, { x, 232 } }, MascotPainting::roundPen(white(0.7), 0.8));
            }
        }
        // Only the oversized cut widens the lapels, moving their outer points 14 units out on each
        // side.
        const double widen = outfit == QLatin1String("oversized") ? 14 : 0;
        fillPolygon(
            painter, { { 62, 107 }, { 80, 122 }, { 62 - widen, 145 }, { 49 - widen, 116 } }, garment, edge);
        fillPolygon(
            painter, { { 98, 107 }, { 80, 122 }, { 98 + widen, 145 }, { 111 + widen, 116 } }, garment, edge);
        // Open fronts that are not jackets get a placket line and buttons every 15 units from y =
        // 143 to hemY − 7. At hemY 237 that is six buttons, 143 to 218; a cropped shirt at 176
        // gets two, 143 and 158.
        if (!jacket) {
            polyline(painter, { { 80, 124 }, { 80, hemY - 3 } }, MascotPainting::roundPen(ink(0.25), 0.8));
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::gray);
            for (double y = 143; y <= hemY - 7; y += 15)
                painter.drawEllipse(QRectF(79, y - 1, 2, 2));
            painter.setBrush(Qt::NoBrush);
        }
    }
    if (isOneOf(outfit, { "tie-blouse", "floral-dress" })) {
        fillPolygon(painter,
            { { 74, 110 }, { 87, 110 }, { 87, 155 }, { 100, 187 }, { 84, 182 }, { 77, 146 } }, garment, edge);
        polyline(
            painter, { { 81, 115 }, { 81, 156 }, { 93, 179 } }, MascotPainting::roundPen(white(0.25), 0.8));
    }
    if (jacket) {
        // The hood ring is stroked twice: first a 7-wide band in the garment colour, then a thin
        // highlight along its centre.
        if (isOneOf(outfit, { "leather-hood", "puffer" })) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(plainPen(garment, 7));
            painter.drawRoundedRect(QRectF(54, 100, 52, 33), 15, 15);
            painter.setPen(plainPen(white(0.2), 0.8));
            painter.drawRoundedRect(QRectF(54, 100, 52, 33), 15, 15);
        }
        // Every jacket gets a centre zip to the hem and two slanted pocket lines.
        polyline(painter, { { 80, 126 }, { 80, hemY } }, MascotPainting::roundPen(Qt::gray, 1.5));
        polyline(painter, { { 48, 185 }, { 58, 207 } }, MascotPainting::roundPen(Qt::gray, 1.5));
        polyline(painter, { { 112, 185 }, { 102, 207 } }, MascotPainting::roundPen(Qt::gray, 1.5));
        if (outfit == QLatin1String("puffer")) {
            painter.setPen(plainPen(white(0.23), 1.6));
            // The quilting seams fall at y = 139, 156, … 224, six bowed lines across the full
            // width, trimmed by the clip.
            for (double y = 139; y <= 224; y += 17) {
                QPainterPath quilt;
                quilt.moveTo(27, y);
                quilt.quadTo(80, y + 9, 133, y);
                painter.drawPath(quilt);
            }
        }
        // The leather highlights are unequal on the two sides: a longer bent streak on the left
        // and a short one on the right.
        if (isOneOf(outfit, { "leather", "leather-hood" })) {
            polyline(
                painter, { { 38, 143 }, { 43, 181 }, { 38, 221 } }, MascotPainting::roundPen(white(0.3), 2));
            polyline(painter, { { 123, 143 }, { 119, 180 } }, MascotPainting::roundPen(white(0.24), 2));
        }
        if (outfit == QLatin1String("denim-jacket")) {
            // The stitching colour is a translucent red given in RGBA components.
            const QColor stitch = QColor::fromRgbF(1, 0, 0, 0.6);
            polyline(painter, { { 45, 132 }, { 55, 168 } }, MascotPainting::roundPen(stitch, 0.8));
            polyline(painter, { { 113, 132 }, { 105, 168 } }, MascotPainting::roundPen(stitch, 0.8));
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::gray);
            painter.drawEllipse(QRectF(91, 139, 6, 6));
            painter.setBrush(Qt::NoBrush);
        }
    }
    if (outfit == QLatin1String("sport-suit")) {
        const QColor pink = QColor::fromRgbF(1.0, 0.18, 0.33);
        polyline(painter, { { 44, 130 }, { 61, 165 }, { 53, 217 } }, MascotPainting::roundPen(pink, 3));
        polyline(painter, { { 116, 130 }, { 99, 165 }, { 107, 217 } }, MascotPainting::roundPen(pink, 3));
    }
    // Each cutout is one quadratic curve closed back to its start, forming a skin-coloured
    // crescent on each side of the waist.
    if (outfit == QLatin1String("cutout-suit")) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(skin);
        QPainterPath left;
        left.moveTo(35, 156);
        left.quadTo(80, 193, 38, 204);
        left.closeSubpath();
        QPainterPath right;
        right.moveTo(125, 156);
        right.quadTo(80, 193, 122, 204);
        right.closeSubpath();
        painter.drawPath(left);
        painter.drawPath(right);
        painter.setBrush(Qt::NoBrush);
    }
    if (outfit == QLatin1String("rib-dress")) {
        painter.setPen(plainPen(white(0.15), 0.6));
        // Ribs run every 3 units from x = 30 to 129, 34 lines in all, drawn tall enough for the
        // dress hem and trimmed by the clip.
        for (double x = 30; x <= 129; x += 3)
            painter.drawLine(QPointF(x, 111), QPointF(x, 306));
    }
    if (isOneOf(outfit, { "lace-dress", "cape-dress", "floral-dress" })) {
        painter.setPen(plainPen(ink(0.25), 1));
        // Fold lines are drawn at fixed heights. On a dress hem near 302 all three show, and the
        // clip trims them at the sides.
        for (double y : { 217.0, 257.0, 293.0 }) {
            QPainterPath fold;
            fold.moveTo(20, y);
            fold.quadTo(80, y + 12, 140, y);
            painter.drawPath(fold);
        }
    }
    if (outfit == QLatin1String("lace-dress")) {
        painter.setPen(plainPen(white(0.9), 1));
        // The lace grid has 15 rows from y = 129 to 297 and 10 columns from x = 35 to 125, giving
        // 150 outlined ovals.
        for (double y = 129; y <= 297; y += 12) {
            for (double x = 35; x <= 125; x += 10)
                painter.drawEllipse(QRectF(x, y, 6, 7));
        }
        polyline(painter, { { 65, 115 }, { 80, 142 }, { 95, 115 } }, MascotPainting::roundPen(Qt::white, 2));
    }
    if (outfit == QLatin1String("floral-dress")) {
        painter.setPen(Qt::NoPen);
        const QColor petal = QColor::fromRgbF(0.37, 0.18, 0.31, 0.6);
        const QColor leaf = QColor::fromRgbF(0.6, 0.4, 0.2, 0.5);
        // The floral print has 12 rows of 6 flowers, 72 in all; odd rows shift 7 units right to
        // stagger the pattern.
        for (int row = 0; row < 12; ++row) {
            const double y = 135 + 15 * row;
            const double shift = row % 2 == 1 ? 7 : 0;
            for (int column = 0; column < 6; ++column) {
                const double x = 31 + shift + 18 * column;
                painter.setBrush(petal);
                painter.drawEllipse(QRectF(x, y, 5, 7));
                painter.setBrush(leaf);
                painter.drawEllipse(QRectF(x + 3, y + 4, 6, 2));
            }
        }
        painter.setBrush(Qt::NoBrush);
    }

    // The hem line starts 3 units inside each hem corner and 4 units above it, then dips to hemY
    // at the centre. It is drawn while the clip is still active.
    polyline(painter, { { 3 + hemX, hemY - 4 }, { 80, hemY }, { 157 - hemX, hemY - 4 } },
        MascotPainting::roundPen(ink(0.2), 0.8));
    // The first restore removes the clip, and the second returns the painter to the caller's
    // state.
    painter.restore();
    painter.restore();
}

} // namespace glimplet
