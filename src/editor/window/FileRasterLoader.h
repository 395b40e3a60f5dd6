#pragma once

#include "editor/window/EditorRasterLoader.h"

namespace glimplet {

// The program's raster loader: decodes with the image loader and cuts tiles in memory.
class FileRasterLoader final : public EditorRasterLoader {
public:
    std::optional<ScreenshotEditorRaster> loadRaster(
        const QString& path, std::stop_token stop) const override;
    std::optional<ScreenshotEditorRaster> redactedRaster(
        const QImage& image, const ScreenshotRedactionMask& mask, std::stop_token stop) const override;
};

} // namespace glimplet
