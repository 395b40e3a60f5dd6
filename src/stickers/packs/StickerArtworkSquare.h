#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <algorithm>

namespace glimplet {

// The 320-point square every sticker is laid out in (origin top-left, y down), with an image of some pixel
// size scaled to fit and centred in it. Bounds, accent places and shirt areas are all in these points.
struct StickerArtworkSquare {
    static constexpr double side = 320;

    double scale = 1; // points per pixel
    QPointF origin; // where the image's top-left pixel lies

    static StickerArtworkSquare forImage(QSize pixels)
    {
        if (pixels.isEmpty())
            return {};
        const double k = std::min(side / pixels.width(), side / pixels.height());
        return { k, QPointF((side - pixels.width() * k) / 2, (side - pixels.height() * k) / 2) };
    }

    // The point of the square where pixel (x, y) of the image begins.
    QPointF point(double x, double y) const { return { x * scale + origin.x(), y * scale + origin.y() }; }
};

} // namespace glimplet
