/*
 * Builds the finished screenshot layer as one image and draws it on the canvas. paint picks a
 * device scale, capped under pixel zoom at the screenshot's own resolution, and packs every input
 * into a byte key. It then asks CompositionCache for the image, calling render only when the key
 * is new. render draws the raster through ScreenshotRasterSurface at fullImageRect, so the crop
 * fills the frame. It then applies, in order, the colour adjustments, the warmth tint, the masked
 * blur and the vignette, and last cuts away the area outside the rounded corners.
 */
#include "editor/canvas/render/ScreenshotLayerPainter.h"

#include "editor/canvas/render/CompositionCache.h"
#include "editor/canvas/render/ImageBlurMask.h"
#include "editor/canvas/render/RasterFilters.h"
#include "editor/canvas/render/ScreenshotEditorRaster.h"
#include "editor/canvas/render/ScreenshotRasterSurface.h"

#include <QDataStream>
#include <QIODevice>
#include <QJsonDocument>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace glimplet {

// The whole image is the frame divided by the crop's unit size. Example: frame (0,0,400,300) with
// crop (0.25,0.25,0.5,0.5) gives size 800×600 and centre (200,150), so the result is
// (-200,-150,800,600). The crop's left edge, 0.25 × 800 = 200, then lands on frame x 0.
QRectF ScreenshotLayerPainter::fullImageRect(const QRectF& frame, const QRectF& cropRect)
{
    // A zero-width or zero-height crop divides by the smallest positive double instead of zero,
    // which gives a huge but finite size.
    constexpr double epsilon = std::numeric_limits<double>::denorm_min();
    const QSizeF size(frame.width() / std::max(cropRect.width(), epsilon),
        frame.height() / std::max(cropRect.height(), epsilon));
    // The crop centre's distance from the image centre, scaled to the full size, moves the whole
    // image away from the frame centre.
    const QPointF center(frame.left() + size.width() * (0.5 - cropRect.center().x()) + frame.width() / 2,
        frame.top() + size.height() * (0.5 - cropRect.center().y()) + frame.height() / 2);
    return { center - QPointF(size.width() / 2, size.height() / 2), size };
}

QColor ScreenshotLayerPainter::tintFor(double warmth)
{
    QColor tint = warmth > 0 ? warmTint : coolTint;
    // Full warmth gives the orange at alpha 0.22 and full coolness the blue at 0.18. Example:
    // warmth 0.5 gives alpha 0.11.
    tint.setAlphaF(float(warmth > 0 ? warmth * 0.22 : warmth < 0 ? -warmth * 0.18 : 0));
    return tint;
}

QImage ScreenshotLayerPainter::render(const Input& input, double scale)
{
    // Rounded to whole pixels and never below 1. Example: a 400×300 frame at scale 2 gives
    // 800×600.
    const QSize size(std::max(1, int(std::lround(input.frame.width() * scale))),
        std::max(1, int(std::lround(input.frame.height() * scale))));
    const QRectF area(QPointF(0, 0), input.frame.size());
    const ImageAdjustments& a = input.adjustments;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // Maps frame points onto device pixels, so everything below is drawn in points.
        painter.scale(double(size.width()) / area.width(), double(size.height()) / area.height());
        const QRectF full = fullImageRect(area, input.cropRect);
        // This painter lives in its own scope, so it has ended before adjustColors reads the
        // pixels.
        ScreenshotRasterSurface::paint(painter, input.raster, input.fallback, full, input.pixelZoom);
    }
    // Neutral values skip the per-pixel pass.
    if (a.brightness != 0 || a.contrast != 1 || a.saturation != 1)
        image = RasterFilters::adjustColors(image, a.brightness, a.contrast, a.saturation);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(double(size.width()) / area.width(), double(size.height()) / area.height());
    if (a.warmth != 0)
        painter.fillRect(area, tintFor(a.warmth));
    // The painter must end before the blur reads the image. Its render hint and scale are lost
    // with it, so they are set again after begin.
    if (a.blur > 0) {
        painter.end();
        // The blur radius is given in points and converted to device pixels.
        QImage blurred = RasterFilters::gaussianBlur(image, a.blur * scale);
        {
            QPainter maskPainter(&blurred);
            maskPainter.scale(double(size.width()) / area.width(), double(size.height()) / area.height());
            // DestinationIn keeps the blurred pixels only as far as the mask is opaque. Laid over
            // the sharp image, the blur therefore shows just inside the mask.
            maskPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            ImageBlurMask::paint(maskPainter, area, a);
        }
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(double(size.width()) / area.width(), double(size.height()) / area.height());
        painter.drawImage(area, blurred);
    }
    if (a.vignette > 0) {
        // The centre stays clear out to 0.28 of the shorter side and reaches full darkness at 0.72
        // of the longer side. Example: for 400×300, inner is 84, outer is 288, and the clear stop
        // sits at about 0.29.
        const double inner = std::min(area.width(), area.height()) * 0.28;
        const double outer = std::max(area.width(), area.height()) * 0.72;
        QRadialGradient vignette(area.center(), outer);
        vignette.setColorAt(std::clamp(inner / outer, 0.0, 1.0), QColor(0, 0, 0, 0));
        QColor dark(Qt::black);
        // Vignette 1 gives black at alpha 0.72; larger values are clamped.
        dark.setAlphaF(float(std::clamp(a.vignette * 0.72, 0.0, 1.0)));
        vignette.setColorAt(1, dark);
        painter.fillRect(area, vignette);
    }
    if (input.cornerRadius > 0) {
        QPainterPath rounded;
        rounded.addRoundedRect(area, input.cornerRadius, input.cornerRadius);
        QPainterPath outside;
        // Grown by one point so that the antialiased edge pixels along the border are erased too.
        outside.addRect(area.adjusted(-1, -1, 1, 1));
        // DestinationOut erases the destination wherever the path is filled, leaving the corners
        // transparent.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.fillPath(outside.subtracted(rounded), Qt::black);
    }
    return image;
}

void ScreenshotLayerPainter::paint(QPainter& painter, const Input& input, CompositionCache& cache)
{
    if (input.frame.isEmpty())
        return;
    double scale = deviceScale(painter);
    // A canvas zoomed past one device pixel per screenshot pixel shows the pixels enlarged: the layer is
    // made at the screenshot's own resolution and drawn enlarged, which looks the same and keeps a zoom
    // step from building an image of many times the screenshot's size.
    if (input.pixelZoom) {
        // The number of screenshot pixels across the visible crop. Example: a 3000-pixel-wide
        // image with crop width 0.5 gives 1500. A 500-point frame at scale 4 needs 2000 > 1500
        // pixels, so the scale drops to 3.
        const QImage* source = input.raster ? &input.raster->image : input.fallback;
        const double pixels = source ? source->width() * input.cropRect.width() : 0;
        if (pixels >= 1 && input.frame.width() * scale > pixels)
            scale = pixels / input.frame.width();
    }
    QByteArray key;
    {
        QDataStream stream(&key, QIODevice::WriteOnly);
        // Every input that changes the result goes into the key: both images' cache keys, the
        // device-sized frame and radius, the crop, the zoom flag and the adjustments as compact
        // JSON. Any change misses the cache and renders anew.
        stream << (input.raster ? input.raster->image.cacheKey() : 0)
               << (input.fallback ? input.fallback->cacheKey() : 0) << input.frame.size() * scale
               << input.cropRect << input.cornerRadius * scale << input.pixelZoom
               << QJsonDocument(input.adjustments.toJson()).toJson(QJsonDocument::Compact);
    }
    const QImage& layer = cache.lookup(cache.screenshot, key, [&] { return render(input, scale); });
    painter.save();
    // Without smoothing, an enlarged layer keeps hard pixel edges under pixel zoom.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !input.pixelZoom);
    painter.drawImage(input.frame, layer);
    painter.restore();
}

} // namespace glimplet
