#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <optional>

namespace glimplet {

class StickerFaceDetector;

// One sticker of a pack: a transparent picture and what was measured of it when the entry was made (never
// again): its visible bounds and head bounds in the 320-point square, and the key of its stored shirt area.
struct StickerPackEntry {
    QUuid id;
    QString name;
    QImage image;
    QRectF contentBounds;
    std::optional<QRectF> faceBounds;
    QString placementKey;

    static StickerPackEntry make(const QString& name, const QImage& image, const StickerFaceDetector& faces);
};

} // namespace glimplet
