/*
 * Runs a table of framing cases through satisfiesFraming and checks the capture step helpers. Each
 * case gives the face count, face box and yaw the analysis reports, the step being shot, and the
 * yaw of the earlier turn. Margin cases sit exactly on a bound and just past it, so each bound's
 * inclusivity is pinned down.
 */
#include "characters/camera/CharacterFrameObservation.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace {

using Step = CharacterCaptureStep;

// A face box by its edges in the lower-left origin the analysis reports. The edges used here are exact
// again after the round trip through width and height, so the margin cases sit exactly on the margin.
QRectF box(double minX, double minY, double maxX, double maxY)
{
    // Width and height are taken as differences of the edges, so QRectF stores the box as origin
    // and size.
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

// Lies inside every margin and size limit, so cases using it vary only face count, yaw and step.
const QRectF kFramingBox = box(0.35, 0.4, 0.65, 0.7); // height 0.3

// firstTurn holds the yaw from the earlier turn, which only the right step consults; expected is
// whether the framing passes.
struct FramingCase {
    const char* name;
    CharacterFrameObservation observation;
    Step step;
    std::optional<double> firstTurn;
    bool expected;
};

class FramingTable : public testing::TestWithParam<FramingCase> { };

TEST_P(FramingTable, decidesAsTheRulesSay)
{
    const FramingCase& c = GetParam();
    // Streaming the name identifies which row failed.
    EXPECT_EQ(satisfiesFraming(c.observation, c.step, c.firstTurn), c.expected) << c.name;
}

// From the rows: exactly one face with a box is needed; min x must exceed 0.04 and min y 0.06, max
// x and max y stay below 0.96; height must exceed 0.11 and 0.42 is too large; neutral and relaxed
// need a yaw with magnitude about 0.155 or less; other expressions ignore yaw; left needs
// magnitude from 0.155 to below 0.65, either sign, and ignores size; right needs a first turn and
// a yaw of opposite sign and enough magnitude, so -0.1 fails.
INSTANTIATE_TEST_SUITE_P(Rules, FramingTable,
    testing::Values(
        FramingCase { "straight face on neutral", { 1, kFramingBox, 0.0 }, Step::neutral, {}, true },
        FramingCase { "no face", { 0, {}, {} }, Step::smile, {}, false },
        FramingCase { "two faces", { 2, kFramingBox, 0.0 }, Step::smile, {}, false },
        FramingCase { "one face without a box", { 1, {}, 0.0 }, Step::smile, {}, false },
        FramingCase { "min x on the margin", { 1, box(0.04, 0.4, 0.4, 0.7), 0.0 }, Step::smile, {}, false },
        FramingCase {
            "min x past the margin", { 1, box(0.0401, 0.4, 0.4, 0.7), 0.0 }, Step::smile, {}, true },
        FramingCase { "max x on the margin", { 1, box(0.6, 0.4, 0.96, 0.7), 0.0 }, Step::smile, {}, false },
        FramingCase { "min y on the margin", { 1, box(0.4, 0.06, 0.6, 0.36), 0.0 }, Step::smile, {}, false },
        FramingCase { "min y just above", { 1, box(0.4, 0.0601, 0.6, 0.36), 0.0 }, Step::smile, {}, true },
        FramingCase { "max y on the margin", { 1, box(0.4, 0.66, 0.6, 0.96), 0.0 }, Step::smile, {}, false },
        FramingCase { "neutral without yaw", { 1, kFramingBox, {} }, Step::neutral, {}, false },
        FramingCase { "relaxed without yaw", { 1, kFramingBox, {} }, Step::relaxed, {}, false },
        FramingCase { "expression without yaw", { 1, kFramingBox, {} }, Step::confused, {}, true },
        FramingCase { "expression turned away", { 1, kFramingBox, 0.9 }, Step::surprised, {}, true },
        FramingCase { "neutral at yaw 0.16", { 1, kFramingBox, 0.16 }, Step::neutral, {}, false },
        FramingCase { "neutral at yaw -0.155", { 1, kFramingBox, -0.155 }, Step::neutral, {}, true },
        FramingCase { "face too small", { 1, QRectF(0.4, 0.4, 0.1, 0.11), 0.0 }, Step::angry, {}, false },
        FramingCase {
            "face just big enough", { 1, QRectF(0.4, 0.4, 0.1, 0.1101), 0.0 }, Step::angry, {}, true },
        FramingCase { "face too large", { 1, QRectF(0.3, 0.3, 0.4, 0.42), 0.0 }, Step::relaxed, {}, false },
        FramingCase { "left at yaw 0.15", { 1, kFramingBox, 0.15 }, Step::left, {}, false },
        FramingCase { "left at yaw 0.155", { 1, kFramingBox, 0.155 }, Step::left, {}, true },
        FramingCase { "left at yaw -0.4", { 1, kFramingBox, -0.4 }, Step::left, {}, true },
        FramingCase { "left at yaw 0.65", { 1, kFramingBox, 0.65 }, Step::left, {}, false },
        FramingCase { "left without yaw", { 1, kFramingBox, {} }, Step::left, {}, false },
        FramingCase { "left with a tiny face", { 1, box(0.45, 0.45, 0.5, 0.5), 0.3 }, Step::left, {}, true },
        FramingCase {
            "left with a huge face", { 1, box(0.05, 0.07, 0.95, 0.95), 0.3 }, Step::left, {}, true },
        FramingCase { "right opposite to the first turn", { 1, kFramingBox, -0.3 }, Step::right, 0.3, true },
        FramingCase { "right to the same side", { 1, kFramingBox, 0.3 }, Step::right, 0.3, false },
        FramingCase {
            "right without a first turn", { 1, kFramingBox, -0.3 }, Step::right, std::nullopt, false },
        FramingCase { "right turned too little", { 1, kFramingBox, -0.1 }, Step::right, 0.3, false }));

TEST(CharacterCaptureStep, rawValuesOrderAndPrompts)
{
    // Raw values -1 and 8 fall outside, so the valid range is 0 to 7, one per step, matching the 8
    // captures the panel counts.
    EXPECT_EQ(captureStepFromRaw(-1), std::nullopt);
    EXPECT_EQ(captureStepFromRaw(8), std::nullopt);
    EXPECT_EQ(captureStepFromRaw(5), Step::left);
    // Steps run in a fixed order with left after surprised; relaxed is the last, so it has no next
    // step.
    EXPECT_EQ(nextStep(Step::surprised), Step::left);
    EXPECT_EQ(nextStep(Step::relaxed), std::nullopt);
    EXPECT_EQ(prompt(Step::neutral), QStringLiteral("Face forward with your shoulders in frame."));
    EXPECT_EQ(prompt(Step::right), QStringLiteral("Turn slightly to your right."));
    EXPECT_EQ(prompt(Step::relaxed), QStringLiteral("Face forward and relax."));
}

} // namespace
} // namespace glimplet
