#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QTransform>

class QPainter;

namespace glimplet {

// One hand of the figure: the gesture's picture centred at the wrist and turned along the arm's last
// direction, tinted for characters whose skin differs from the picture's. Drawn in the caller's coordinates.
struct TuvoMascotHand {
    QPointF wrist;
    QPointF control;
    double scale = 1;
    bool mirrored = false;
    double rotation = 0; // the user's extra palm rotation, degrees
    QString gesture;
    QString character;
    bool flipped = false;

    // Turn of the hand in degrees, clockwise on screen.
    double angleDegrees() const;
    // From the picture's frame (centred on the origin, 65 × `scale` square) to the caller's coordinates.
    QTransform transform() const;
    // The gesture's picture with the character's tint applied.
    QImage tintedImage() const;

    void paint(QPainter& painter) const;
};

} // namespace glimplet
