#pragma once

#include "mascot/AvatarPhotoSource.h"
#include "mascot/TuvoMascotStyle.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTransform>

class QPainter;

namespace glimplet {

// One mascot figure without its arms: torso, neck, head and their decorations, in a fixed 160 × 240 box
// (origin top-left, y down) that callers scale as a whole. Arms and hands are drawn beside it by the
// caller. A style that asks for 3D is drawn by the studio render in the same box.
struct TuvoMascotBody {
    QString reaction; // the raw value of a PuppetEmotion; other texts act as "Happy"
    TuvoMascotStyle style;
    // Where the "custom" character's photos come from; empty means the shared source.
    AvatarPhotoSource avatarPhotos;

    static constexpr QSizeF boxSize { 160, 240 };

    // "Tuvo, Happy, Your text T-shirt": character, reaction and outfit; empty for the 3D figure.
    QString accessibleLabel() const;

    // The figure's scaling about the box centre: (body scale, stature scale), mirrored when flipped.
    QTransform bodyTransform() const;

    // Paints the figure in box coordinates. Dresses hang below the box, down to about y 320.
    void paint(QPainter& painter) const;

    // The figure drawn at `scale` into a transparent image `height` box units high.
    QImage render(double scale = 1, double height = 320) const;

    // The "custom" character's face: the stored head image, else the avatar photo for the reaction, else the
    // neutral photo; null when none exists.
    QImage customHeadImage() const;
    // The avatar photo pose that matches the reaction.
    static QString avatarPoseFor(const QString& reaction);

private:
    void paintFlat(QPainter& painter) const;
    void paintNeckAndHead(QPainter& painter) const;
    void paintTorso(QPainter& painter) const;
    void paintShirtText(QPainter& painter) const;
};

} // namespace glimplet
