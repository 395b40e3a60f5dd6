/*
 * Draws a raster, its fallback image or a black placeholder stretched over a target rectangle. A
 * tiled raster is drawn tile by tile, each tile's pixel rectangle scaled into target coordinates.
 */
#include "editor/canvas/render/ScreenshotRasterSurface.h"

#include <QPainter>

namespace glimplet {

void ScreenshotRasterSurface::paint(QPainter& painter, const ScreenshotEditorRaster* raster,
    const QImage* fallback, const QRectF& target, bool pixelZoom)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !pixelZoom);
    const QImage* whole = raster ? &raster->image : fallback;
    // When a raster is given, only its image is checked: a raster with a null image shows black
    // even if a fallback exists.
    if (!whole || whole->isNull()) {
        painter.fillRect(target, Qt::black);
    } else if (raster && !raster->tiles.isEmpty()) {
        // Points per image pixel. Example: a 16384-pixel-wide image over a 1638.4-point target
        // gives 0.1, so the tile at pixel x 2048 lands 204.8 points from the left and is 204.8
        // points wide.
        const double sx = target.width() / double(raster->image.width());
        const double sy = target.height() / double(raster->image.height());
        for (const ScreenshotEditorRaster::Tile& tile : raster->tiles) {
            const QRectF place(target.left() + tile.pixelRect.x() * sx,
                target.top() + tile.pixelRect.y() * sy, tile.pixelRect.width() * sx,
                tile.pixelRect.height() * sy);
            painter.drawImage(place, tile.image);
        }
    } else {
        painter.drawImage(target, *whole);
    }
    painter.restore();
}

} // namespace glimplet
