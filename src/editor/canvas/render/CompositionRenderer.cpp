#include "editor/canvas/render/CompositionRenderer.h"

#include "editor/canvas/core/CanvasElement.h"
#include "editor/canvas/render/BackdropPainter.h"
#include "editor/canvas/render/CompositionCache.h"
#include "editor/canvas/render/ScreenshotEditorRaster.h"
#include "editor/canvas/render/ScreenshotLayerPainter.h"
#include "editor/canvas/render/ScreenshotShadowPainter.h"
#include "editor/model/EditorDocument.h"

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

void CompositionRenderer::paint(QPainter& painter, const CompositionInputs& inputs, QSizeF viewSize,
    CompositionCache& cache, std::span<const CanvasElement* const> elements)
{
    const EditorDocument& document = inputs.document;
    const CompositionLayout placed = layout(inputs, viewSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    BackdropPainter::paint(painter, inputs, placed.canvasRect, cache);
    if (!inputs.cropping()) {
        // A canvas zoomed past the screenshot's pixels makes its soft shadow at their resolution.
        double shadowScaleLimit = std::numeric_limits<double>::infinity();
        const QImage* source = inputs.raster ? &inputs.raster->image : inputs.fallback;
        if (inputs.pixelZoom && source && placed.imageFrame.width() > 0)
            shadowScaleLimit
                = std::max(1.0, source->width() * placed.cropRect.width()) / placed.imageFrame.width();
        ScreenshotShadowPainter::paint(painter, document.shadow(), placed.imageFrame, placed.cornerRadius,
            placed.layoutScale, cache, shadowScaleLimit);
    }
    ScreenshotLayerPainter::paint(painter,
        { inputs.raster, inputs.fallback, placed.imageFrame, placed.cropRect, placed.cornerRadius,
            document.imageAdjustments(), inputs.pixelZoom },
        cache);
    if (!inputs.cropping()) {
        for (const CanvasElement* element : elements)
            element->paint(painter, placed);
    }
    painter.restore();
}

std::optional<QImage> CompositionRenderer::renderImage(const CompositionInputs& inputs, double scale)
{
    const QSizeF design = layout(inputs, {}).designSize;
    const QSize pixels(int(std::ceil(design.width() * scale)), int(std::ceil(design.height() * scale)));
    if (pixels.isEmpty() || pixels.width() > 32768 || pixels.height() > 32768)
        return std::nullopt;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    CompositionCache cache;
    QPainter painter(&image);
    painter.scale(scale, scale);
    paint(painter, inputs, design, cache);
    painter.end();
    return image;
}

std::optional<QImage> CompositionRenderer::fallbackImage(
    const EditorDocument& document, const QImage& original, const QImage* exportSource)
{
    const RedactionSettings redaction = document.redaction();
    if (!redaction.showingRedacted)
        return original;
    const QImage& source = exportSource && !exportSource->isNull() ? *exportSource : original;
    if (source.isNull())
        return std::nullopt;
    return redaction.makeMask().redactImage(source);
}

} // namespace glimplet
