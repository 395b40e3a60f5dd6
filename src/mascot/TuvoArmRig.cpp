/*
 * Turns the style's pose into the four arm points of a TuvoArmRig. applyPoseRig reads the pose and
 * the flip from the style. Free arms pass the caller's points straight through. Any other pose
 * looks up its fixed offsets in offsetsFor and places them around the body point. Both paths end
 * in the same mirror about the body's x.
 */
#include "mascot/TuvoArmRig.h"

namespace glimplet {

namespace {

// Offsets from the body point at scale 1 and body factors 1, in the order left hand, left control,
// right hand, right control.
struct PoseOffsets {
    QPointF points[4];
};

// Returns the pose's four offsets in rig order. freeArms, and any value not listed, fall through
// to a default-constructed set; applyPoseRig returns before asking for freeArms.
PoseOffsets offsetsFor(TuvoMascotPose pose)
{
    switch (pose) {
    case TuvoMascotPose::freeArms:
        break;
    case TuvoMascotPose::pointRight:
        return { { { -88, 18 }, { -52, 30 }, { 126, -32 }, { 70, -16 } } };
    case TuvoMascotPose::pointLeft:
        return { { { -126, -32 }, { -70, -16 }, { 88, 18 }, { 52, 30 } } };
    case TuvoMascotPose::shrug:
        return { { { -88, -42 }, { -58, -22 }, { 88, -42 }, { 58, -22 } } };
    case TuvoMascotPose::thinking:
        return { { { -26, -92 }, { -48, -38 }, { 86, 42 }, { 52, 34 } } };
    case TuvoMascotPose::celebrate:
        return { { { -94, -102 }, { -62, -56 }, { 94, -102 }, { 62, -56 } } };
    case TuvoMascotPose::crossedArms:
        // The hands cross over the body while each elbow stays on its own side.
        return { { { 42, 52 }, { -20, 48 }, { -42, 52 }, { 20, 48 } } };
    case TuvoMascotPose::thumbsUp:
        return { { { -76, 38 }, { -52, 36 }, { 92, -52 }, { 58, -24 } } };
    case TuvoMascotPose::presenting:
        return { { { -102, 34 }, { -60, 26 }, { 102, 34 }, { 60, 26 } } };
    }
    return {};
}

} // namespace

TuvoArmRig applyPoseRig(const TuvoMascotStyle& style, QPointF bodyPoint, double scale, QPointF leftHand,
    QPointF leftControl, QPointF rightHand, QPointF rightControl)
{
    // The mirror reflects x about bodyPoint.x and keeps y. With a body x of 80, a point at x 130
    // moves to 30.
    const bool flipped = style.flipped.value_or(false);
    auto mirrored
        = [&](QPointF point) { return flipped ? QPointF(2 * bodyPoint.x() - point.x(), point.y()) : point; };

    const TuvoMascotPose pose = style.pose.value_or(TuvoMascotPose::freeArms);
    if (pose == TuvoMascotPose::freeArms)
        return { mirrored(leftHand), mirrored(leftControl), mirrored(rightHand), mirrored(rightControl) };

    // Width and height factors are applied separately, so a broader build spreads the hands
    // sideways without raising or lowering them.
    const double width = style.bodyScale();
    const double height = style.statureScale();
    const PoseOffsets offsets = offsetsFor(pose);
    // Example: body point (80, 120), scale 2, width factor 1.1, height factor 1 and offset (126,
    // -32) give (80 + 126·1.1·2, 120 − 32·2) = (357.2, 56). The result is then mirrored if
    // flipped.
    auto place = [&](QPointF offset) {
        return mirrored(
            QPointF(bodyPoint.x() + offset.x() * width * scale, bodyPoint.y() + offset.y() * height * scale));
    };
    return { place(offsets.points[0]), place(offsets.points[1]), place(offsets.points[2]),
        place(offsets.points[3]) };
}

} // namespace glimplet
