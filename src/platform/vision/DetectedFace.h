#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <expected>

namespace glimplet {

// One face found in an image. The box is normalised to the image (0 … 1 on both axes) with its origin at
// the bottom left corner, y upward, the form that face observations are described in.
struct DetectedFace {
    QRectF boundingBox;
    friend bool operator==(const DetectedFace&, const DetectedFace&) = default;
};

struct FaceDetectionError {
    QString message;
    friend bool operator==(const FaceDetectionError&, const FaceDetectionError&) = default;
};

// The faces ordered by their top edge (highest first), then by their left edge.
using FaceDetectionResult = std::expected<QList<DetectedFace>, FaceDetectionError>;

} // namespace glimplet
