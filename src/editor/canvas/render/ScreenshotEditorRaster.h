#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>
#include <stop_token>

namespace glimplet {

// A screenshot decoded once at full resolution, upright, and, when it is very large, cut into square tiles
// so that no single drawn image exceeds 2048 × 2048 pixels. Tiles share the whole image's pixels; copying
// a raster copies references only. A raster is replaced whole, never changed.
struct ScreenshotEditorRaster {
    struct Tile {
        QImage image; // a view on part of the whole image's pixels
        QRect pixelRect; // where that part lies in the whole image, origin top left
    };

    static constexpr int tileSide = 2048;
    // Images whose longer side is at most this many pixels are drawn whole.
    static constexpr int tilingThreshold = 8192;

    QImage image;
    QList<Tile> tiles; // row by row from the top, each row from the left; empty when not tiled

    // The raster of `image`: tiled when its longer side exceeds tilingThreshold. Nothing when `stop` was
    // requested while tiling (a raster that needs no tiles is returned regardless) or a tile could not be
    // cut. Pure; meant for a background thread.
    static std::optional<ScreenshotEditorRaster> makeRasterTiles(
        const QImage& image, std::stop_token stop = {});

    // Decodes the image file at `path`, turned upright as its recorded orientation says, and tiles it.
    // Nothing when the file cannot be read or decoded (a truncated file included). Pure; meant for a
    // background thread.
    static std::optional<ScreenshotEditorRaster> loadRaster(const QString& path, std::stop_token stop = {});
};

} // namespace glimplet
