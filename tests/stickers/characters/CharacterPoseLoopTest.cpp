/*
 * Checks the pose loop's timing and drawing helpers. While running, the phase repeats every 1.25
 * seconds; when stopped, it rests at 0.08. Each phase lights a stretch 0.22 long, which splits in
 * two where it passes 1. Stroke widths have floors, and the loop path is a grid curve scaled to a
 * rectangle and cut by fractions of its length.
 */
#include "stickers/characters/CharacterPoseLoop.h"

#include <QLineF>
#include <gtest/gtest.h>

namespace glimplet {

TEST(CharacterPoseLoopTest, PhaseRunsOnceEvery1_25SecondsAndRestsAt0_08)
{
    // 0.625 seconds is half of the 1.25-second period, so the phase is 0.5.
    EXPECT_DOUBLE_EQ(poseLoopPhase(0.625, true), 0.5);
    // 1250.3125 seconds is 1000.25 periods; the whole periods drop out and 0.25 remains.
    EXPECT_DOUBLE_EQ(poseLoopPhase(1.25 * 1000 + 0.3125, true), 0.25);
    // When the second argument is false, the time is ignored and the phase rests at 0.08.
    EXPECT_DOUBLE_EQ(poseLoopPhase(12345.6, false), 0.08);
    EXPECT_EQ(poseLoopStretches(0.08), (QList<PoseLoopStretch> { { 0.08, 0.30 } }));
    EXPECT_EQ(poseLoopStretches(0.5), (QList<PoseLoopStretch> { { 0.5, 0.72 } }));
    // Starting at 0.9, the 0.22 stretch runs to 1.0 and its remaining 0.12 continues from 0.
    const QList<PoseLoopStretch> wrapped = poseLoopStretches(0.9);
    ASSERT_EQ(wrapped.size(), 2);
    EXPECT_DOUBLE_EQ(wrapped[0].from, 0.9);
    EXPECT_DOUBLE_EQ(wrapped[0].to, 1.0);
    EXPECT_DOUBLE_EQ(wrapped[1].from, 0.0);
    EXPECT_NEAR(wrapped[1].to, 0.12, 1e-12);
}

TEST(CharacterPoseLoopTest, StrokeWidthsHaveMinimums)
{
    struct Case {
        double size, track, segment;
    };
    // Sizes 13 and 20 both give the floor widths 1.5 and 2, while size 34 lifts them to 2.55 and
    // 3.4.
    for (const Case& c : { Case { 13, 1.5, 2 }, Case { 20, 1.5, 2 }, Case { 34, 2.55, 3.4 } }) {
        EXPECT_NEAR(poseLoopTrackWidth(c.size), c.track, 1e-12) << c.size;
        EXPECT_NEAR(poseLoopSegmentWidth(c.size), c.segment, 1e-12) << c.size;
    }
}

TEST(CharacterPoseLoopTest, PathScalesTheGridAndTrimsByLength)
{
    const QPainterPath path = characterPoseLoopPath(QRectF(100, 100, 80, 40));
    // The grid is scaled by (2, 1) and the rectangle's origin is not added; the curve ends where it began.
    EXPECT_EQ(path.elementAt(0), QPointF(12, 28));
    EXPECT_EQ(QPointF(path.elementAt(path.elementCount() - 1)), QPointF(12, 28));
    EXPECT_EQ(path.elementCount(), 16);

    // Trimmed pieces of equal fractions have equal lengths, even where the curves bend differently.
    const QPainterPath square = characterPoseLoopPath(QRectF(0, 0, 200, 200));
    // Trimming the full range must match the untrimmed length within 0.2%, and this total is the
    // base for the piece checks.
    const double total = trimmedPath(square, 0, 1).length();
    EXPECT_NEAR(total, square.length(), square.length() * 0.002);
    for (double from : { 0.0, 0.2, 0.45, 0.78 })
        EXPECT_NEAR(trimmedPath(square, from, from + 0.22).length(), 0.22 * total, total * 0.002) << from;
    // In the 200 by 200 square the scale is 5 both ways, so the grid start (6, 28) lands at (30,
    // 140).
    EXPECT_EQ(trimmedPath(square, 0, 1).pointAtPercent(0), QPointF(30, 140));
    // A zero-length range gives an empty path.
    EXPECT_TRUE(trimmedPath(square, 0.5, 0.5).isEmpty());
}

} // namespace glimplet
