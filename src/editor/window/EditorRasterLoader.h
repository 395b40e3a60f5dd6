#pragma once

#include "editor/canvas/render/ScreenshotEditorRaster.h"
#include "editor/model/ScreenshotRedactionMask.h"

#include <QImage>
#include <QString>
#include <optional>
#include <stop_token>

namespace glimplet {

// How the editor turns its screenshot into rasters. Both operations run on a worker thread, never on the
// main thread, and give up (nothing) once `stop` is requested while tiling.
class EditorRasterLoader {
public:
    virtual ~EditorRasterLoader() = default;
    // The capture file at `path`, decoded upright and tiled; nothing when it cannot be read.
    virtual std::optional<ScreenshotEditorRaster> loadRaster(
        const QString& path, std::stop_token stop) const = 0;
    // `image` with the mask's covers burned in, tiled; nothing when no such bitmap can be made.
    virtual std::optional<ScreenshotEditorRaster> redactedRaster(
        const QImage& image, const ScreenshotRedactionMask& mask, std::stop_token stop) const = 0;
};

} // namespace glimplet
