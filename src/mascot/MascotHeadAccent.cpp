/*
 * Draws one accent, chosen by string id, in the figure's coordinates. Most accents are icon
 * symbols tinted yellow or pink, the halo is stroked ellipses and cupid is an emoji. Tilted
 * accents go through rotatedAbout around their own centre, so they lean in place.
 */
#include "mascot/MascotHeadAccent.h"

#include "mascot/MascotPainting.h"
#include "platform/icons/Icons.h"

#include <QPainter>

namespace glimplet {

void MascotHeadAccent::paint(QPainter& painter) const
{
    // An empty optional returns at once; an unknown id still passes through save and restore but
    // draws nothing.
    if (!accent)
        return;
    using namespace MascotPainting;
    const QString& id = *accent;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (id == QLatin1String("idea")) {
        rotatedAbout(painter, { 130, 23 }, 13, [&] {
            // drawSymbol's result is ignored, so a symbol missing from the icon set simply leaves
            // no accent.
            drawSymbol(painter, Icons::symbol("lightbulb.fill"), { 130, 23 }, 28, yellow());
        });
    } else if (id == QLatin1String("sparkles")) {
        drawSymbol(painter, Icons::symbol("sparkles"), { 125, 25 }, 30, yellow());
    } else if (id == QLatin1String("heart")) {
        rotatedAbout(painter, { 128, 26 }, 14, [&] {
            drawSymbol(painter, Icons::symbol("heart.fill"), { 128, 26 }, 25, pink());
        });
    } else if (id == QLatin1String("crown")) {
        drawSymbol(painter, Icons::symbol("crown.fill"), { 80, 13 }, 30, yellow());
    } else if (id == QLatin1String("halo")) {
        rotatedAbout(painter, { 80, 11 }, -10, [&] {
            const QRectF ring(80 - 31, 11 - 11, 62, 22);
            // A soft yellow glow under the ring stands in for its shadow.
            QColor glow = yellow();
            // Draws four strokes of width 12, 10, 8 and 6, each at alpha 0.15, before the 4-wide
            // ring so the ring sits on top.
            for (int step = 4; step >= 1; --step) {
                glow.setAlphaF(0.6 * 0.25);
                painter.setPen(QPen(glow, 4 + 2 * step));
                painter.drawEllipse(ring);
            }
            painter.setPen(QPen(yellow(), 4));
            painter.drawEllipse(ring);
        });
    } else if (id == QLatin1String("cupid")) {
        rotatedAbout(painter, { 130, 24 }, -15, [&] {
            QFont font;
            // Converts 30 figure units into points, so the emoji scales with the painter like the
            // symbols around it.
            font.setPointSizeF(30 * figureUnitsToPoints(painter));
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(
                QRectF(130 - 30, 24 - 30, 60, 60), Qt::AlignCenter, QStringLiteral("\U0001F498"));
        });
    }
    painter.restore();
}

} // namespace glimplet
