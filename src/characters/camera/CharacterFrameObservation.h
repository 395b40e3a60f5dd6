#pragma once

#include "characters/camera/CharacterCaptureStep.h"

#include <QRectF>
#include <optional>

namespace glimplet {

// What the analysis saw in one camera frame.
struct CharacterFrameObservation {
    int faceCount = 0;
    // The first face's box, normalised to the frame (0 … 1) with the origin at the bottom left, y upward.
    std::optional<QRectF> bounds;
    // The first face's head turn in radians; its sign tells the side, whichever way the analyser counts.
    std::optional<double> yaw;
    friend bool operator==(const CharacterFrameObservation&, const CharacterFrameObservation&) = default;
};

// Whether `observation` shows the user framed as `step` wants. `firstTurn` is the yaw recorded at the
// `left` shot: the `right` shot must turn by as much to the other side.
bool satisfiesFraming(
    const CharacterFrameObservation& observation, CharacterCaptureStep step, std::optional<double> firstTurn);

} // namespace glimplet
