/*
 * Tests applyPoseRig, which returns a TuvoArmRig of two hands and two control points for a style.
 * With free arms, the caller's points pass through and swap sides when the style is flipped. Fixed
 * poses ignore those points and place each point at an offset from the body point. Each offset is
 * scaled by the figure scale and by the style's body factors, and mirrored when flipped.
 */
#include "mascot/TuvoArmRig.h"

#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Uses a 1e-9 tolerance because the offsets are products of doubles such as 1.4 × 1.14.
void expectPoint(QPointF got, double x, double y)
{
    EXPECT_NEAR(got.x(), x, 1e-9);
    EXPECT_NEAR(got.y(), y, 1e-9);
}

// The free-arm points the sticker artwork passes, with the body at (160, 170).
TuvoArmRig rig(const TuvoMascotStyle& style, QPointF body = { 160, 170 }, double scale = 1)
{
    // Argument order after body and scale: left hand, left control, right hand, right control.
    return applyPoseRig(style, body, scale, { 72, 174 }, { 112, 180 }, { 248, 174 }, { 208, 180 });
}

} // namespace

TEST(TuvoArmRig, FreeArmsReturnsTheGivenPointsMirroredWhenFlipped)
{
    TuvoMascotStyle style;
    const TuvoArmRig free = rig(style);
    // A default style returns the four given points exactly.
    EXPECT_EQ(free, (TuvoArmRig { { 72, 174 }, { 112, 180 }, { 248, 174 }, { 208, 180 } }));

    // The given points are symmetric about the body at x = 160, so here swapping the sides and
    // reflecting them give the same coordinates.
    style.pose = TuvoMascotPose::freeArms;
    style.flipped = true;
    const TuvoArmRig mirrored = rig(style);
    expectPoint(mirrored.leftHand, 248, 174);
    expectPoint(mirrored.leftControl, 208, 180);
    expectPoint(mirrored.rightHand, 72, 174);
    expectPoint(mirrored.rightControl, 112, 180);
}

TEST(TuvoArmRig, FixedPosesUseTheirOffsetsScaledByBodyAndFigure)
{
    TuvoMascotStyle style;
    style.pose = TuvoMascotPose::pointRight;
    // pointRight at body (100, 100), scale 2: the right hand's x offset is 126 × 2, giving 352.
    // Flipping turns this into 100 − 252.
    const TuvoArmRig pointing = rig(style, { 100, 100 }, 2);
    expectPoint(pointing.rightHand, 352, 36);
    expectPoint(pointing.rightControl, 240, 68);
    expectPoint(pointing.leftHand, 100 - 176, 136);
    expectPoint(pointing.leftControl, 100 - 104, 160);

    style.flipped = true;
    const TuvoArmRig flipped = rig(style, { 100, 100 }, 2);
    expectPoint(flipped.rightHand, 100 - 126 * 2, 36);
    expectPoint(flipped.leftHand, 100 + 176, 136);

    TuvoMascotStyle celebrating;
    celebrating.pose = TuvoMascotPose::celebrate;
    celebrating.stature = TuvoBodyStature::tall;
    // Celebrate is symmetric: both hands rise by the same scaled offset, 112.2 × 1.5 above the
    // body point.
    const TuvoArmRig cheer = rig(celebrating, { 50, 300 }, 1.5);
    expectPoint(cheer.leftHand, 50 - 94 * 1.5, 300 - 112.2 * 1.5);
    expectPoint(cheer.rightHand, 50 + 94 * 1.5, 300 - 112.2 * 1.5);

    TuvoMascotStyle broad;
    broad.pose = TuvoMascotPose::presenting;
    broad.bodyWidth = 3;
    broad.bodyBuild = TuvoBodyBuild::broad;
    const TuvoArmRig wide = rig(broad, { 0, 0 }, 1);
    // Body width 3 is limited to 1.4 and multiplied by the broad factor 1.14, so x = 102 × 1.5960
    // ≈ 162.8. The y offset of 34 is not scaled.
    expectPoint(wide.rightHand, 102 * 1.4 * 1.14, 34);
    expectPoint(wide.leftControl, -60 * 1.4 * 1.14, 26);

    TuvoMascotStyle crossed;
    crossed.pose = TuvoMascotPose::crossedArms;
    // Crossed arms puts each hand past the centre line while its control point stays on its own
    // side.
    const TuvoArmRig arms = rig(crossed, { 0, 0 }, 1);
    EXPECT_GT(arms.leftHand.x(), 0);
    EXPECT_LT(arms.leftControl.x(), 0);
    EXPECT_LT(arms.rightHand.x(), 0);
    EXPECT_GT(arms.rightControl.x(), 0);
}

TEST(TuvoArmRig, EveryFixedPoseIgnoresTheGivenPoints)
{
    // For every pose except free arms, empty and arbitrary given points must yield the same rig,
    // and the left hand must not sit on the body point.
    for (TuvoMascotPose pose : allCases<TuvoMascotPose>()) {
        if (pose == TuvoMascotPose::freeArms)
            continue;
        TuvoMascotStyle style;
        style.pose = pose;
        const TuvoArmRig a = applyPoseRig(style, { 10, 20 }, 1, {}, {}, {}, {});
        const TuvoArmRig b = applyPoseRig(style, { 10, 20 }, 1, { 5, 5 }, { 6, 6 }, { 7, 7 }, { 8, 8 });
        EXPECT_EQ(a, b) << toRaw(pose).toStdString();
        EXPECT_NE(a.leftHand, QPointF(10, 20)) << toRaw(pose).toStdString();
    }
}

} // namespace glimplet
