#include "characters/camera/CharacterFrameObservation.h"

#include <cmath>

namespace glimplet {

namespace {

// The face must keep clear of the frame's edges; the bottom margin is wider so the shoulders show.
constexpr double kMarginLeft = 0.04;
constexpr double kMarginRight = 0.96;
constexpr double kMarginBottom = 0.06;
constexpr double kMarginTop = 0.96;
// Face height as a share of the frame: nearer than this crops the shoulders, farther loses detail.
constexpr double kSmallestFace = 0.11;
constexpr double kLargestFace = 0.42;
// Looking straight ahead, and a slight turn. They overlap on purpose: 0.155 counts as both.
constexpr double kStraightLimit = 0.16;
constexpr double kTurnLeast = 0.15;
constexpr double kTurnMost = 0.65;

bool insideMargins(const QRectF& box)
{
    // In a lower-left origin, top() is the lowest y and bottom() the highest.
    return box.left() > kMarginLeft && box.right() < kMarginRight && box.top() > kMarginBottom
        && box.bottom() < kMarginTop;
}

bool sizedForExpression(const QRectF& box)
{
    return box.height() > kSmallestFace && box.height() < kLargestFace;
}

bool isTurn(double yaw)
{
    return std::abs(yaw) > kTurnLeast && std::abs(yaw) < kTurnMost;
}

} // namespace

bool satisfiesFraming(
    const CharacterFrameObservation& observation, CharacterCaptureStep step, std::optional<double> firstTurn)
{
    if (observation.faceCount != 1 || !observation.bounds)
        return false;
    const QRectF& box = *observation.bounds;
    if (!insideMargins(box))
        return false;
    const std::optional<double> yaw = observation.yaw;
    switch (step) {
    case CharacterCaptureStep::neutral:
    case CharacterCaptureStep::relaxed:
        return yaw && std::abs(*yaw) < kStraightLimit && sizedForExpression(box);
    case CharacterCaptureStep::smile:
    case CharacterCaptureStep::angry:
    case CharacterCaptureStep::confused:
    case CharacterCaptureStep::surprised:
        return sizedForExpression(box);
    case CharacterCaptureStep::left:
        return yaw && isTurn(*yaw);
    case CharacterCaptureStep::right:
        return yaw && firstTurn && isTurn(*yaw) && *yaw * *firstTurn < 0;
    }
    return false;
}

} // namespace glimplet
