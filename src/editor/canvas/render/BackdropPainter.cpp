/*
 * Paints the backdrop and builds its gradients. paint picks a path by the document's background
 * mode. The image modes scale the backdrop image to cover the canvas at device resolution, blur
 * it, and keep the result in the cache's backdrop slot, so it is remade only when the image,
 * device size, blur or scale changes. Gradient mode goes through gradient(), which hands Qt the
 * stops from sortedGradientStops in order of strictly increasing position.
 */
#include "editor/canvas/render/BackdropPainter.h"

#include "editor/canvas/core/CompositionInputs.h"
#include "editor/canvas/render/CompositionCache.h"
#include "editor/canvas/render/RasterFilters.h"
#include "editor/canvas/render/TransparencyCheckerboard.h"
#include "editor/model/EditorDocument.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace glimplet {

// Works on a copy. It sorts, optionally reverses, then walks the stops once, keeping each position
// strictly after the one before it.
QGradientStops sortedGradientStops(const QList<ColorStop>& stops, bool reversed)
{
    QList<ColorStop> sorted = stops;
    // The sort is stable, so equal locations keep their list order. Reversing afterwards flips
    // that order too: A and B both at 0.2 come out as B at 0.8, then A just after 0.8.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const ColorStop& a, const ColorStop& b) { return a.location < b.location; });
    if (reversed)
        std::reverse(sorted.begin(), sorted.end());
    QGradientStops result;
    for (const ColorStop& stop : sorted) {
        // Out-of-range locations are pinned to the ends; reversed, 0.25 becomes 0.75.
        double position = std::clamp(reversed ? 1 - stop.location : stop.location, 0.0, 1.0);
        // A stop that lands on or before its predecessor moves one representable double past it.
        // Two stops at 0.5 become 0.5 and the next double above 0.5.
        if (!result.isEmpty() && position <= result.last().first)
            position = std::min(1.0, std::nextafter(result.last().first, 2.0));
        if (!result.isEmpty() && position <= result.last().first)
            result.last().second = stop.color.toColor(); // both at the very end: the later one shows
        else
            result.append({ position, stop.color.toColor() });
    }
    return result;
}

// Returns null only for an empty stop list; paint then fills nothing.
std::unique_ptr<QGradient> BackdropPainter::gradient(
    const QList<ColorStop>& stops, GradientKind kind, double angle, const QRectF& rect)
{
    if (stops.isEmpty())
        return nullptr;
    const QPointF center = rect.center();
    std::unique_ptr<QGradient> result;
    switch (kind) {
    case GradientKind::linear: {
        const double radians = angle * std::numbers::pi / 180;
        // The cosine is scaled by the width and the sine by the height. At 0° in a 200 × 100 rect
        // the line runs from the left edge's midpoint to the right edge's; at 90° it runs from top
        // to bottom, because y points down.
        const QPointF half(0.5 * std::cos(radians) * rect.width(), 0.5 * std::sin(radians) * rect.height());
        result = std::make_unique<QLinearGradient>(center - half, center + half);
        result->setStops(sortedGradientStops(stops));
        break;
    }
    case GradientKind::radial:
        // The radius is fixed in view points, so a larger canvas shows more of the last stop's
        // colour.
        result = std::make_unique<QRadialGradient>(center, radialRadius);
        result->setStops(sortedGradientStops(stops));
        break;
    case GradientKind::angular:
        // Qt sweeps counter-clockwise on screen; the backdrop sweeps clockwise from `angle`, so the stops
        // run backwards from the mirrored start angle.
        result = std::make_unique<QConicalGradient>(center, -angle);
        result->setStops(sortedGradientStops(stops, true));
        break;
    }
    return result;
}

namespace {

// Fills deviceSize the way an aspect-fill does, centred and grown by blur/300. For a 1000 × 500
// image on 800 × 800 with blur 30: cover = max(0.8, 1.6) × 1.1 = 1.76, so it is drawn at 1760 ×
// 880 from (−480, −40), then blurred.
QImage coveredBackdropImage(const QImage& image, QSize deviceSize, double blur, double scale)
{
    const double enlarge = 1 + blur / 300;
    const double cover
        = std::max(double(deviceSize.width()) / image.width(), double(deviceSize.height()) / image.height())
        * enlarge;
    QImage canvas(deviceSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF drawn = QSizeF(image.size()) * cover;
        painter.drawImage(QRectF(QPointF((deviceSize.width() - drawn.width()) / 2,
                                     (deviceSize.height() - drawn.height()) / 2),
                              drawn),
            image);
    }
    // The blur is given in view points and becomes device pixels through scale. The result may be
    // smaller than the canvas; paint stretches it back over canvasRect.
    return RasterFilters::gaussianBlurReduced(canvas, blur * scale);
}

} // namespace

void BackdropPainter::paint(
    QPainter& painter, const CompositionInputs& inputs, const QRectF& canvasRect, CompositionCache& cache)
{
    const EditorDocument& document = inputs.document;
    // An empty canvas returns early, before any zero-sized image is made.
    if (canvasRect.isEmpty())
        return;
    switch (document.backgroundMode()) {
    case BackgroundMode::wallpaper:
    case BackgroundMode::image: {
        const QImage image = document.backgroundImage();
        if (image.isNull()) {
            // With no backdrop image loaded, the start colour is used.
            painter.fillRect(canvasRect, document.backgroundStartColor().toColor());
            return;
        }
        const double scale = deviceScale(painter);
        // Rounded up and at least 1 × 1. A 400.2 × 300 canvas at scale 2 gives 801 × 600.
        const QSize deviceSize(std::max(1, int(std::ceil(canvasRect.width() * scale))),
            std::max(1, int(std::ceil(canvasRect.height() * scale))));
        QByteArray key;
        QDataStream stream(&key, QIODevice::WriteOnly);
        // The key holds every input coveredBackdropImage reads, so an unchanged key means the
        // cached raster still matches.
        stream << image.cacheKey() << deviceSize << document.backgroundBlur() << scale;
        // The reference points into the cache slot. It stays valid until that slot is next filled.
        const QImage& covered = cache.lookup(cache.backdrop, key,
            [&] { return coveredBackdropImage(image, deviceSize, document.backgroundBlur(), scale); });
        painter.save();
        // The intersect keeps any clip the caller already set. Smooth scaling matters because a
        // reduced blur is enlarged here.
        painter.setClipRect(canvasRect, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(canvasRect, covered);
        painter.restore();
        return;
    }
    case BackgroundMode::gradient:
        // An empty stop list gives no gradient, and nothing is painted.
        if (const auto fill = gradient(document.backgroundGradientStops(), document.gradientKind(),
                document.gradientAngle(), canvasRect))
            painter.fillRect(canvasRect, *fill);
        return;
    case BackgroundMode::solid:
        painter.fillRect(canvasRect, document.backgroundStartColor().toColor());
        return;
    case BackgroundMode::transparent:
        // In an export nothing is drawn, so the canvas stays clear.
        if (inputs.interactive())
            TransparencyCheckerboard::paint(painter, canvasRect, inputs.checkerboardPhase);
        return;
    }
}

} // namespace glimplet
