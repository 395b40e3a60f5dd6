#pragma once

#include <QString>

namespace glimplet {

// Why the camera could not be used.
enum class AvatarCaptureError { cameraUnavailable, cameraConfigurationFailed };

// The text shown to the user.
QString message(AvatarCaptureError error);

} // namespace glimplet
