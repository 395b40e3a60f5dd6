#pragma once

#include "editor/canvas/core/CompositionInputs.h"
#include "editor/canvas/core/CompositionLayout.h"

#include <QImage>
#include <QSizeF>
#include <optional>
#include <span>

class QPainter;

namespace glimplet {

class CanvasElement;
class CompositionCache;
class EditorDocument;
class LayerScene;

// Draws a composition, bottom to top: backdrop, shadow (not while cropping), screenshot, then the given
// elements in order (not while cropping): the annotation layers in their stacking order and, on the
// canvas, its overlays. The canvas widget, the exporter and previews all draw through here; only the
// inputs differ.
class CompositionRenderer {
public:
    static CompositionLayout layout(const CompositionInputs& inputs, QSizeF viewSize);

    // `scene`, when given, is the one the elements' layer views share: it learns how to paint the image
    // stack beneath them (for blur fills) for this drawing.
    static void paint(QPainter& painter, const CompositionInputs& inputs, QSizeF viewSize,
        CompositionCache& cache, std::span<const CanvasElement* const> elements = {},
        LayerScene* scene = nullptr);

    // The composition at exactly its design size times `scale`, on a transparent image, with every
    // annotation layer and no handles. Nothing when the image would be empty or too large to allocate.
    static std::optional<QImage> renderImage(const CompositionInputs& inputs, double scale);
    // The composition fitted into `size` (a stack thumbnail is 116 × 80), layers included, no handles.
    static QImage renderThumbnail(const CompositionInputs& inputs, QSize size);

    // Describes everything the image stack (backdrop, shadow, screenshot) paints from, so that rasters
    // made from it can be kept until it changes.
    static QByteArray imageStackKey(const CompositionInputs& inputs, const CompositionLayout& layout);

    // The picture drawn when no raster is at hand: the screenshot as it is, or with the redaction covers
    // burned in while the redacted view is shown (then from `exportSource` when given). Nothing when the
    // covers cannot be burned in.
    static std::optional<QImage> fallbackImage(
        const EditorDocument& document, const QImage& original, const QImage* exportSource = nullptr);
};

} // namespace glimplet
