#pragma once

#include "editor/canvas/render/ScreenshotEditorRaster.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace glimplet {

// Draws a screenshot stretched over `target`: a tiled raster tile by tile, an untiled one whole; without a
// raster the fallback image; with neither a black area. `pixelZoom` draws without interpolation, so that
// magnified pixels stay sharp.
struct ScreenshotRasterSurface {
    static void paint(QPainter& painter, const ScreenshotEditorRaster* raster, const QImage* fallback,
        const QRectF& target, bool pixelZoom);
};

} // namespace glimplet
