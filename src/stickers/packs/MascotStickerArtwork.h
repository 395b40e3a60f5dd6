#pragma once

#include "mascot/TuvoMascotStyle.h"

#include <QImage>
#include <QPointF>

class QPainter;

namespace glimplet {

// The mascot in its style's pose on a transparent 320-point square, without decorations: the body (reaction
// "Happy") in a 160 × 240 box centred on the body point (160, 170), then, for the 2D figure, both arms from
// their shoulders and both hands over them.
struct MascotStickerArtwork {
    static constexpr QPointF bodyPoint { 160, 170 };

    TuvoMascotStyle style;

    // Left and right shoulder, as the outfit, the body's width and the stature place them; swapped sides
    // when the figure is flipped.
    std::pair<QPointF, QPointF> shoulders() const;
    void paint(QPainter& painter) const;
    // The square rendered at `scale` pixels per point on a transparent background.
    QImage render(double scale) const;
};

} // namespace glimplet
