/*
 * Paints the editor's animated transparency backdrop. A checker tile, built once, repeats over the
 * area, and a diagonal white sheen crosses it at a position set by a phase taken from the clock.
 */
#include "editor/canvas/render/TransparencyCheckerboard.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimeZone>
#include <cmath>
#include <numbers>

namespace glimplet {

double TransparencyCheckerboard::phaseAt(const QDateTime& time)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Times before the reference give negative seconds, and fmod keeps the sign; the next step
    // moves them into 0 up to period.
    const double seconds = double(reference.msecsTo(time)) / 1000;
    double within = std::fmod(seconds, period);
    if (within < 0)
        within += period;
    // Example: 7 seconds past a multiple of 14 gives π.
    return 2 * std::numbers::pi * within / period;
}

void TransparencyCheckerboard::paint(QPainter& painter, const QRectF& area, double phase)
{
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    // One tile of four cells, repeated by the brush.
    static const QImage tile = [] {
        // A 16 × 16 tile, white with grey in the top-right and bottom-left cells, built on the
        // first call only.
        QImage image(int(2 * cell), int(2 * cell), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter tilePainter(&image);
        const QColor grey(204, 204, 204);
        tilePainter.fillRect(QRectF(cell, 0, cell, cell), grey);
        tilePainter.fillRect(QRectF(0, cell, cell, cell), grey);
        return image;
    }();
    // Anchoring the brush at the area's corner starts the pattern with a white cell there,
    // wherever the area lies.
    painter.setBrushOrigin(area.topLeft());
    painter.fillRect(area, QBrush(tile));
    // A broad diagonal glint sweeping across once per turn of the phase.
    const double span = area.width() + area.height();
    const double travel = phase / (2 * std::numbers::pi);
    // As the phase goes from 0 to one turn, the start moves from half a span left of the area to a
    // full span right of it. The band therefore leaves the area before it wraps.
    const QPointF start = area.topLeft() + QPointF(-span / 2 + span * travel * 1.5, 0);
    QLinearGradient sheen(start, start + QPointF(span / 2, span / 2));
    sheen.setColorAt(0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 70));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(area, sheen);
    painter.restore();
}

} // namespace glimplet
