#include "stickers/packs/StickerFaceDetector.h"

#include "platform/vision/CascadeFaceDetector.h"

#include <algorithm>

namespace glimplet {

namespace {

// Stickers are searched at the artwork square's size: the boxes are fractions of the image, so they do
// not change, and the search costs a quarter of what it does at the 640 pixels a pose is rendered at.
constexpr int kDetectionSide = 320;

class CascadeStickerFaceDetector final : public StickerFaceDetector {
public:
    std::optional<QList<QRectF>> faces(const QImage& image) const override
    {
        const QImage searched = std::max(image.width(), image.height()) > kDetectionSide
            ? image.scaled(kDetectionSide, kDetectionSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : image;
        const FaceDetectionResult found = CascadeFaceDetector::detectNow(searched);
        if (!found)
            return std::nullopt;
        QList<QRectF> boxes;
        for (const DetectedFace& face : *found)
            boxes.append(face.boundingBox);
        return boxes;
    }
};

} // namespace

const StickerFaceDetector& StickerFaceDetector::cascades()
{
    static const CascadeStickerFaceDetector detector;
    return detector;
}

} // namespace glimplet
