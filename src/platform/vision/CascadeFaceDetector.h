#pragma once

#include "platform/vision/DetectedFace.h"

#include <QImage>

namespace glimplet {

// Face detection with OpenCV's boosted cascades: frontal faces, and faces in profile turned either way.
// The two profile passes run beside the frontal one on two threads of their own; each thread keeps the
// classifiers it loaded while it lives.
class CascadeFaceDetector final {
public:
    // Detects on the calling thread; meant for callers that already run away from the main thread.
    static FaceDetectionResult detectNow(const QImage& image);

    // Faces narrower than this many pixels are not looked for: smaller windows find patterns in text.
    static constexpr int kMinimumFaceSide = 24;
};

} // namespace glimplet
