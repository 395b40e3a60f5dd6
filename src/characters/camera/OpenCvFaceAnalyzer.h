#pragma once

#include "characters/camera/FaceAnalyzer.h"

#include <QString>
#include <memory>

namespace glimplet {

// Faces through OpenCV's boosted cascades: frontal faces, and profiles turned either way (the profile
// cascade knows one side; the mirrored frame shows it the other). Cascades give no head turn, so the yaw
// is estimated: for a frontal face from how far the eyes sit off the middle of the face box, for a profile
// a fixed slight turn whose sign says the side. A mirrored frame gives the opposite sign. Missing cascade
// files find no face rather than fail: the guided camera then only takes shots by its button.
class OpenCvFaceAnalyzer final : public FaceAnalyzer {
public:
    // Where Debian's opencv-data package puts the trained cascades.
    static constexpr const char* kDefaultCascadeFolder = "/usr/share/opencv4/haarcascades";

    explicit OpenCvFaceAnalyzer(QString cascadeFolder = QString::fromLatin1(kDefaultCascadeFolder));
    ~OpenCvFaceAnalyzer() override;

    CharacterFrameObservation observe(const QImage& frame) override;

    // The yaw given to a face that only the profile cascade finds.
    static constexpr double kProfileYaw = 0.4;

private:
    struct Cascades;
    QString m_folder;
    // Loaded on the analysing thread at the first frame.
    std::unique_ptr<Cascades> m_cascades;
    bool m_loadFailed = false;
};

} // namespace glimplet
