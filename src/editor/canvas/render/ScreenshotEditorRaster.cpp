#include "editor/canvas/render/ScreenshotEditorRaster.h"

#include "platform/images/ImageLoader.h"

namespace glimplet {

namespace {

// Keeps the whole image's pixels alive for as long as a tile that points into them exists.
void releaseParent(void* parent)
{
    delete static_cast<QImage*>(parent);
}

// The part `rect` of `whole` without copying its pixels: a read-only image over the parent's buffer that
// holds a reference to the parent. Formats that pack several pixels into a byte cannot start a row at an
// arbitrary pixel, so those tiles are copied instead.
QImage cutTile(const QImage& whole, const QRect& rect)
{
    if (whole.depth() < 8)
        return whole.copy(rect);
    const qsizetype bytesPerPixel = whole.depth() / 8;
    const uchar* first = whole.constBits() + qsizetype(rect.top()) * whole.bytesPerLine()
        + qsizetype(rect.left()) * bytesPerPixel;
    QImage tile(first, rect.width(), rect.height(), whole.bytesPerLine(), whole.format(), releaseParent,
        new QImage(whole));
    if (tile.isNull())
        return tile;
    if (whole.format() == QImage::Format_Indexed8)
        tile.setColorTable(whole.colorTable());
    tile.setDevicePixelRatio(whole.devicePixelRatio());
    return tile;
}

} // namespace

std::optional<ScreenshotEditorRaster> ScreenshotEditorRaster::makeRasterTiles(
    const QImage& image, std::stop_token stop)
{
    const int width = image.width();
    const int height = image.height();
    if (std::max(width, height) <= tilingThreshold)
        return ScreenshotEditorRaster { image, {} };

    QList<Tile> tiles;
    tiles.reserve(qsizetype((width + tileSide - 1) / tileSide) * ((height + tileSide - 1) / tileSide));
    for (int top = 0; top < height; top += tileSide) {
        for (int left = 0; left < width; left += tileSide) {
            if (stop.stop_requested())
                return std::nullopt;
            const QRect rect(left, top, std::min(tileSide, width - left), std::min(tileSide, height - top));
            QImage tile = cutTile(image, rect);
            if (tile.isNull())
                return std::nullopt;
            tiles.append(Tile { std::move(tile), rect });
        }
    }
    return ScreenshotEditorRaster { image, std::move(tiles) };
}

std::optional<ScreenshotEditorRaster> ScreenshotEditorRaster::loadRaster(
    const QString& path, std::stop_token stop)
{
    // The loader turns the image upright while decoding, at full size, so no rotation pass follows.
    ImageResult<QImage> decoded = ImageLoader::load(path, ImageLoadOptions { 0, true });
    if (!decoded)
        return std::nullopt;
    return makeRasterTiles(*decoded, stop);
}

} // namespace glimplet
