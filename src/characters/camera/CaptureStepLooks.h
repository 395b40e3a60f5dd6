#pragma once

#include "characters/camera/CharacterCaptureStep.h"

#include <QString>

namespace glimplet {

// What the guided camera panel shows for a step: the tile title, the status pill's cue and the emoji of
// the guide picture.
QString captureStepTitle(CharacterCaptureStep step);
QString captureStepCue(CharacterCaptureStep step);
QString captureStepEmoji(CharacterCaptureStep step);

} // namespace glimplet
