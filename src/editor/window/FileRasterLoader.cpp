/*
 * Loads or redacts a screenshot into a tiled raster, handing the decoding to
 * ScreenshotEditorRaster and the redaction to the mask.
 */
#include "editor/window/FileRasterLoader.h"

namespace glimplet {

std::optional<ScreenshotEditorRaster> FileRasterLoader::loadRaster(
    const QString& path, std::stop_token stop) const
{
    return ScreenshotEditorRaster::loadRaster(path, stop);
}

std::optional<ScreenshotEditorRaster> FileRasterLoader::redactedRaster(
    const QImage& image, const ScreenshotRedactionMask& mask, std::stop_token stop) const
{
    // When the mask yields no image, no raster is made.
    const std::optional<QImage> redacted = mask.redactImage(image);
    if (!redacted)
        return std::nullopt;
    return ScreenshotEditorRaster::makeRasterTiles(*redacted, stop);
}

} // namespace glimplet
