/*
 * Gives the instruction sentence for each guided camera step, one fixed string per enumerator.
 */
#include "characters/camera/CharacterCaptureStep.h"

namespace glimplet {

QString prompt(CharacterCaptureStep step)
{
    switch (step) {
    case CharacterCaptureStep::neutral:
        return QStringLiteral("Face forward with your shoulders in frame.");
    case CharacterCaptureStep::smile:
        return QStringLiteral("Smile and hold still.");
    case CharacterCaptureStep::angry:
        return QStringLiteral("Look angry and hold still.");
    case CharacterCaptureStep::confused:
        return QStringLiteral("Try a puzzled look.");
    case CharacterCaptureStep::surprised:
        return QStringLiteral("Look surprised.");
    case CharacterCaptureStep::left:
        return QStringLiteral("Turn slightly to your left.");
    case CharacterCaptureStep::right:
        return QStringLiteral("Turn slightly to your right.");
    case CharacterCaptureStep::relaxed:
        return QStringLiteral("Face forward and relax.");
    }
    // Reached only for a value that is none of the eight enumerators, such as one cast from an
    // out-of-range integer; the result is an empty string.
    return {};
}

} // namespace glimplet
