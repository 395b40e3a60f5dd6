/*
 * Draws a composition through one path for the canvas, exports and thumbnails. layout() places it
 * from the document. paintImageStack draws backdrop, shadow (skipped while cropping) and
 * screenshot. paint() then draws the given elements on top, lending a scene a callback that
 * repaints the stack, and a key describing it. renderImage and renderThumbnail build a scene with
 * every layer and use a fresh cache each call. imageStackKey must cover every input the stack
 * reads, or kept rasters go stale unseen.
 */
#include "editor/canvas/render/CompositionRenderer.h"

#include "editor/canvas/core/CanvasElement.h"
#include "editor/canvas/layers/CanvasLayers.h"
#include "editor/canvas/layers/LayerScene.h"
#include "editor/canvas/render/BackdropPainter.h"
#include "editor/canvas/render/CompositionCache.h"
#include "editor/canvas/render/ScreenshotEditorRaster.h"
#include "editor/canvas/render/ScreenshotLayerPainter.h"
#include "editor/canvas/render/ScreenshotShadowPainter.h"
#include "editor/model/EditorDocument.h"

#include <QJsonDocument>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace glimplet {

CompositionLayout CompositionRenderer::layout(const CompositionInputs& inputs, QSizeF viewSize)
{
    const EditorDocument& document = inputs.document;
    return CompositionLayout::make(viewSize, inputs.imageSize, document.cropRect(), document.padding(),
        document.cornerRadius(), inputs.cropping());
}

namespace {

void paintImageStack(QPainter& painter, const CompositionInputs& inputs, const CompositionLayout& placed,
    CompositionCache& cache)
{
    const EditorDocument& document = inputs.document;
    BackdropPainter::paint(painter, inputs, placed.canvasRect, cache);
    if (!inputs.cropping()) {
        // A canvas zoomed past the screenshot's pixels makes its soft shadow at their resolution.
        double shadowScaleLimit = std::numeric_limits<double>::infinity();
        // The prepared raster is preferred; the fallback picture is used otherwise.
        const QImage* source = inputs.raster ? &inputs.raster->image : inputs.fallback;
        if (inputs.pixelZoom && source && placed.imageFrame.width() > 0)
            shadowScaleLimit
                = std::max(1.0, source->width() * placed.cropRect.width()) / placed.imageFrame.width();
        ScreenshotShadowPainter::paint(painter, document.shadow(), placed.imageFrame, placed.cornerRadius,
            placed.layoutScale, cache, shadowScaleLimit);
    }
    // The screenshot is drawn even while cropping, unlike the shadow.
    ScreenshotLayerPainter::paint(painter,
        { inputs.raster, inputs.fallback, placed.imageFrame, placed.cropRect, placed.cornerRadius,
            document.imageAdjustments(), inputs.pixelZoom },
        cache);
}

// The annotation layers of `inputs` drawn where nothing is interactive, then painted.
void paintWithLayers(
    QPainter& painter, const CompositionInputs& inputs, QSizeF viewSize, CompositionCache& cache)
{
    // The scene takes the same raster, fallback and size as the inputs, so layer views draw from
    // the same picture.
    LayerScene scene(inputs.document, nullptr, inputs.mode);
    scene.raster = inputs.raster;
    scene.fallback = inputs.fallback;
    scene.imageSize = inputs.imageSize;
    const CanvasLayers layers(scene);
    const QList<CanvasElement*>& views = layers.elements();
    // Copied into a const-pointer list that paint's span can take.
    const QList<const CanvasElement*> drawn(views.begin(), views.end());
    CompositionRenderer::paint(painter, inputs, viewSize, cache, drawn, &scene);
}

} // namespace

QByteArray CompositionRenderer::imageStackKey(
    const CompositionInputs& inputs, const CompositionLayout& layout)
{
    const EditorDocument& d = inputs.document;
    QByteArray key;
    // Each value ends with ';' so neighbours cannot run together: 1 then 23 differs from 12 then
    // 3.
    const auto add = [&key](const auto& value) { key += QByteArray::number(value) + ';'; };
    add(int(inputs.mode));
    // 0 stands for an absent raster or fallback.
    add(inputs.raster ? inputs.raster->image.cacheKey() : 0);
    add(inputs.fallback ? inputs.fallback->cacheKey() : 0);
    for (const double value : { inputs.imageSize.width(), inputs.imageSize.height(), layout.canvasRect.x(),
             layout.canvasRect.y(), layout.canvasRect.width(), layout.canvasRect.height(),
             layout.imageFrame.x(), layout.imageFrame.y(), layout.imageFrame.width(),
             layout.imageFrame.height(), d.gradientAngle(), d.backgroundBlur(), d.cornerRadius(),
             layout.cropRect.x(), layout.cropRect.y(), layout.cropRect.width(), layout.cropRect.height() })
        add(value);
    add(int(d.backgroundMode()));
    add(int(d.gradientKind()));
    add(d.backgroundImage().cacheKey());
    add(d.backgroundStartColor().toColor().rgba());
    // Stops, shadow and adjustments are added as compact JSON, so any field in them changes the
    // key.
    for (const ColorStop& stop : d.backgroundGradientStops())
        key += QJsonDocument(stop.toJson()).toJson(QJsonDocument::Compact);
    key += QJsonDocument(d.shadow().toJson()).toJson(QJsonDocument::Compact);
    key += QJsonDocument(d.imageAdjustments().toJson()).toJson(QJsonDocument::Compact);
    // The checkerboard phase only alters pixels when the checkerboard is painted. Elsewhere it
    // stays out of the key, so its changes keep cached rasters.
    if (inputs.interactive() && d.backgroundMode() == BackgroundMode::transparent)
        add(inputs.checkerboardPhase);
    return key;
}

void CompositionRenderer::paint(QPainter& painter, const CompositionInputs& inputs, QSizeF viewSize,
    CompositionCache& cache, std::span<const CanvasElement* const> elements, LayerScene* scene)
{
    const CompositionLayout placed = layout(inputs, viewSize);
    // save/restore undoes the antialiasing hint and anything the painters leave set.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintImageStack(painter, inputs, placed, cache);
    if (!inputs.cropping()) {
        if (scene) {
            // The lambda captures this call's locals by reference. It is cleared below before they
            // go away, so the scene never keeps a dangling callback after paint returns.
            scene->paintImageStack
                = [&](QPainter& boxPainter) { paintImageStack(boxPainter, inputs, placed, cache); };
            scene->imageStackKey = imageStackKey(inputs, placed);
        }
        // Elements are drawn only outside cropping, in the order given.
        for (const CanvasElement* element : elements)
            element->paint(painter, placed);
        if (scene)
            scene->paintImageStack = nullptr;
    }
    painter.restore();
}

std::optional<QImage> CompositionRenderer::renderImage(const CompositionInputs& inputs, double scale)
{
    // An empty view size gives the layout its own design size.
    const QSizeF design = layout(inputs, {}).designSize;
    // Rounded up: 1280 × 800 at scale 2 gives 2560 × 1600.
    const QSize pixels(int(std::ceil(design.width() * scale)), int(std::ceil(design.height() * scale)));
    // Empty images and sides above 32768 pixels give nothing.
    if (pixels.isEmpty() || pixels.width() > 32768 || pixels.height() > 32768)
        return std::nullopt;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A failed allocation leaves the image null.
    if (image.isNull())
        return std::nullopt;
    // A transparent fill is needed because a transparent backdrop paints nothing in an export.
    image.fill(Qt::transparent);
    CompositionCache cache;
    QPainter painter(&image);
    // The scale lets everything below draw in design units.
    painter.scale(scale, scale);
    paintWithLayers(painter, inputs, design, cache);
    // The painter is ended before the image is handed out.
    painter.end();
    return image;
}

QImage CompositionRenderer::renderThumbnail(const CompositionInputs& inputs, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // An empty size gives a null image, returned as it is.
    if (image.isNull())
        return image;
    CompositionCache cache;
    QPainter painter(&image);
    painter.setClipRect(QRect(QPoint(), size));
    // The view size is the thumbnail size, so the layout fits the composition into it.
    paintWithLayers(painter, inputs, size, cache);
    return image;
}

std::optional<QImage> CompositionRenderer::fallbackImage(
    const EditorDocument& document, const QImage& original, const QImage* exportSource)
{
    const RedactionSettings redaction = document.redaction();
    // Outside the redacted view the original is returned untouched, even when null.
    if (!redaction.showingRedacted)
        return original;
    // exportSource counts only when present and non-null.
    const QImage& source = exportSource && !exportSource->isNull() ? *exportSource : original;
    if (source.isNull())
        return std::nullopt;
    // The covers from the current settings are burned into a copy of the source.
    return redaction.makeMask().redactImage(source);
}

} // namespace glimplet
