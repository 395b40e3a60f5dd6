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

// Draws a composition, bottom to top: backdrop, shadow (not while cropping), screenshot, then the given
// elements in order (not while cropping). The canvas widget, the exporter and previews all draw through
// here; only the inputs differ.
class CompositionRenderer {
public:
    static CompositionLayout layout(const CompositionInputs& inputs, QSizeF viewSize);

    static void paint(QPainter& painter, const CompositionInputs& inputs, QSizeF viewSize,
        CompositionCache& cache, std::span<const CanvasElement* const> elements = {});

    // The composition at exactly its design size times `scale`, on a transparent image. Nothing when the
    // image would be empty or too large to allocate.
    static std::optional<QImage> renderImage(const CompositionInputs& inputs, double scale);

    // The picture drawn when no raster is at hand: the screenshot as it is, or with the redaction covers
    // burned in while the redacted view is shown (then from `exportSource` when given). Nothing when the
    // covers cannot be burned in.
    static std::optional<QImage> fallbackImage(
        const EditorDocument& document, const QImage& original, const QImage* exportSource = nullptr);
};

} // namespace glimplet
