#pragma once

#include "characters/service/AvatarCapturePose.h"

#include <QImage>

namespace glimplet {

// One camera frame offered for appearance analysis. The image is shared, never changed; the score (higher
// is better) stays on this side and is not sent to the service.
struct AvatarCaptureFrame {
    AvatarCapturePose pose = AvatarCapturePose::neutral;
    QImage image;
    double score = 0;

    QString id() const { return toRaw(pose); }
};

} // namespace glimplet
