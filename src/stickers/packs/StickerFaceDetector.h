#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <optional>

namespace glimplet {

// Finds the faces in a sticker image, each as a box normalised to the image with its origin at the bottom
// left. Nothing when detection could not run (cascades missing); an empty list when it found no face.
class StickerFaceDetector {
public:
    virtual ~StickerFaceDetector() = default;
    virtual std::optional<QList<QRectF>> faces(const QImage& image) const = 0;

    // OpenCV's frontal and profile cascades. Drawn heads are rarely found, so most stickers fall back to
    // their content bounds.
    static const StickerFaceDetector& cascades();
};

} // namespace glimplet
