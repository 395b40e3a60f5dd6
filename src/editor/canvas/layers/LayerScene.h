#pragma once

#include "editor/canvas/core/RenderMode.h"
#include "editor/model/EditorSelection.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>
#include <functional>
#include <optional>

class QPainter;

namespace glimplet {

class EditorDocument;
class ModifierSource;
struct CompositionLayout;
struct ScreenshotEditorRaster;

// What every layer view of one drawing shares: the document, whether the drawing is interactive, the
// screenshot the loupes magnify, the image stack that blur fills blur, the modifier state, the text being
// edited, and the unit ↔ canvas mapping. Layer geometry is in fractions of the displayed canvas, so the
// canvas rectangle of the layout is the layers' space at any zoom.
class LayerScene {
public:
    explicit LayerScene(const EditorDocument& document, EditorDocument* editable = nullptr,
        RenderMode mode = RenderMode::exportImage);

    const EditorDocument& document() const { return m_document; }
    // The document to write to; null when the drawing is not interactive.
    EditorDocument* editable() const { return interactive() ? m_editable : nullptr; }
    RenderMode mode() const { return m_mode; }
    bool interactive() const { return m_mode == RenderMode::interactive && m_editable; }
    // Whether `selection` is the document's selection on an interactive drawing (handles and outlines).
    bool showsSelection(const EditorSelection& selection) const;

    // The screenshot: the editor's raster, else the fallback image, at `imageSize` points.
    const ScreenshotEditorRaster* raster = nullptr;
    const QImage* fallback = nullptr;
    QSizeF imageSize;
    const ModifierSource* modifiers = nullptr;
    // The text layer whose inline editor is open.
    std::optional<QUuid> editingTextID;
    // Paints the image stack (backdrop, shadow, screenshot) in canvas coordinates; the blur fills draw it
    // into their own box. `imageStackKey` changes whenever what it paints changes.
    std::function<void(QPainter&)> paintImageStack;
    QByteArray imageStackKey;

    // Blurred boxes of blur-filled shapes, by layer id, kept with the key they were made for.
    struct CachedImage {
        QByteArray key;
        QImage image;
    };
    mutable QHash<QUuid, CachedImage> blurFills;

    // Unit point ↔ canvas point in the layout's canvas rectangle.
    static QPointF toCanvas(QPointF unit, const CompositionLayout& layout);
    // The unit point of `point`, or nothing when the canvas has no area (the stored value then stays).
    static std::optional<QPointF> toUnit(QPointF point, const CompositionLayout& layout);
    static QSizeF canvasSize(const CompositionLayout& layout);
    static QPointF clampUnit(QPointF unit, double low, double high);

private:
    const EditorDocument& m_document;
    EditorDocument* m_editable = nullptr;
    RenderMode m_mode = RenderMode::exportImage;
};

} // namespace glimplet
