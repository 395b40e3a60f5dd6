/*
 * Maps each camera failure to the sentence shown to the user.
 */
#include "characters/service/AvatarCaptureError.h"

namespace glimplet {

QString message(AvatarCaptureError error)
{
    switch (error) {
    case AvatarCaptureError::cameraUnavailable:
        return QStringLiteral("No camera is available.");
    case AvatarCaptureError::cameraConfigurationFailed:
        return QStringLiteral("Glimplet could not start the camera.");
    }
    // Reached only for a value outside the enum's cases, which yields an empty string.
    return {};
}

} // namespace glimplet
