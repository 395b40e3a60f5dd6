/*
 * Builds a pack entry with a fresh id, measuring the picture's visible bounds and shirt-area key
 * through StickerImageBounds and its head bounds through the face detector.
 */
#include "stickers/packs/StickerPackEntry.h"

#include "stickers/packs/StickerFaceDetector.h"
#include "stickers/packs/StickerImageBounds.h"

namespace glimplet {

StickerPackEntry StickerPackEntry::make(
    const QString& name, const QImage& image, const StickerFaceDetector& faces)
{
    StickerPackEntry entry;
    entry.id = QUuid::createUuid();
    entry.name = name;
    entry.image = image;
    entry.contentBounds = StickerImageBounds::contentBounds(image);
    // Faces are looked for only in a non-null image; when the detector returns nothing, faceBounds
    // stays empty.
    if (!image.isNull()) {
        if (const std::optional<QList<QRectF>> found = faces.faces(image))
            entry.faceBounds = StickerImageBounds::faceBounds(image, *found);
    }
    entry.placementKey = StickerImageBounds::placementKey(image);
    return entry;
}

} // namespace glimplet
