/*
 * Draws the dorun face from shapes on a brown disc, with the mouth path chosen by reaction.
 */
#include "mascot/DorunHead.h"

#include <QPainter>

namespace glimplet {

QPainterPath DorunMouth::path(const QRectF& rect) const
{
    QPainterPath path;
    // Names match exactly and case-sensitively; any other reaction, the empty one included, gets
    // the smile. A control point on the top edge bows the frown up to mid-height.
    if (reaction == QLatin1String("Concerned") || reaction == QLatin1String("Confused")) {
        path.moveTo(rect.left(), rect.bottom());
        path.quadTo(rect.center().x(), rect.top(), rect.right(), rect.bottom());
    } else if (reaction == QLatin1String("Surprised")) {
        // A fixed 12 × 14 oval at the rect's centre, whatever the rect's size.
        path.addEllipse(QRectF(rect.center().x() - 6, rect.center().y() - 7, 12, 14));
    } else {
        path.moveTo(rect.left(), rect.top());
        path.quadTo(rect.center().x(), rect.bottom(), rect.right(), rect.top());
    }
    return path;
}

void DorunHead::paint(QPainter& painter, const QRectF& frame) const
{
    const QColor patch = QColor::fromRgbF(0.055, 0.045, 0.04);
    // Inset by 5 so the 3-wide outline stays inside `frame`.
    const QRectF face = frame.adjusted(5, 5, -5, -5);
    const QPointF centre = face.center();
    // A rect of the given size centred on the face, moved down by dy; a negative dy moves it up.
    const auto centred = [&centre](double width, double height, double dy) {
        return QRectF(centre.x() - width / 2, centre.y() + dy - height / 2, width, height);
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgbF(0.12, 0.07, 0.05), 3));
    painter.setBrush(QColor::fromRgbF(0.34, 0.18, 0.11));
    painter.drawEllipse(face);

    painter.setPen(Qt::NoPen);
    painter.setBrush(patch);
    painter.drawEllipse(centred(108, 48, -43));

    // Two eyes 16 wide with 27 between them: centres 43 apart.
    for (double dx : { -21.5, 21.5 }) {
        const QPointF eye(centre.x() + dx, centre.y() - 10);
        painter.setBrush(Qt::white);
        painter.drawEllipse(eye, 5.5, 5.5);
        painter.setBrush(Qt::black);
        painter.drawEllipse(eye, 2.5, 2.5);
    }

    const QRectF lower = centred(67, 25, 43);
    painter.setBrush(patch);
    // A corner radius of half the height makes a pill.
    painter.drawRoundedRect(lower, lower.height() / 2, lower.height() / 2);

    QPen mouthPen(Qt::white, 4);
    mouthPen.setCapStyle(Qt::RoundCap);
    painter.setPen(mouthPen);
    painter.setBrush(Qt::NoBrush);
    // Drawn last so the white stroke lies over the lower patch; with no brush, the surprised oval
    // shows as a ring.
    painter.drawPath(DorunMouth { reaction }.path(centred(34, 16, 35)));
    painter.restore();
}

} // namespace glimplet
