#pragma once

#include "mascot/TuvoMascotStyle.h"

#include <QPointF>

namespace glimplet {

// The four points that place a figure's two arms: each hand (wrist) and the control point (elbow) of the
// curve from the shoulder to it. Coordinates grow to the right and downward.
struct TuvoArmRig {
    QPointF leftHand;
    QPointF leftControl;
    QPointF rightHand;
    QPointF rightControl;

    friend bool operator==(const TuvoArmRig&, const TuvoArmRig&) = default;
};

// The arm points that are actually drawn. In free-arms mode these are the given points (mirrored about the
// body's x when the style is flipped); a fixed pose places them at its own offsets from the body point,
// scaled by the figure's width and height factors and by `scale`. Left and right are never swapped.
TuvoArmRig applyPoseRig(const TuvoMascotStyle& style, QPointF bodyPoint, double scale, QPointF leftHand,
    QPointF leftControl, QPointF rightHand, QPointF rightControl);

} // namespace glimplet
