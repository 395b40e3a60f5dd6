#pragma once

#include "characters/camera/CharacterFrameObservation.h"

#include <QImage>

namespace glimplet {

// Finds the faces in a camera frame and the turn of the first one. Called away from the main thread, one
// frame at a time.
class FaceAnalyzer {
public:
    virtual ~FaceAnalyzer() = default;
    virtual CharacterFrameObservation observe(const QImage& frame) = 0;
};

} // namespace glimplet
