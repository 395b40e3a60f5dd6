#pragma once

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/canvas/core/ModifierSource.h"
#include "editor/canvas/layers/CanvasLayers.h"
#include "editor/canvas/layers/LayerScene.h"
#include "editor/canvas/overlays/BlurFocusControls.h"
#include "editor/canvas/overlays/CropOverlay.h"
#include "editor/canvas/overlays/PlacementLayer.h"
#include "editor/canvas/overlays/RedactionCanvasOverlay.h"
#include "editor/canvas/render/CompositionCache.h"
#include "editor/canvas/render/ScreenshotEditorRaster.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

class QPlainTextEdit;

namespace glimplet {

class Clock;
class EditorDocument;

// The editor's canvas: the document drawn by the composition renderer from the editor's preview raster,
// fitted into the column with a margin (or at a set zoom), on the under-page shade. A press goes to the
// topmost element that takes it, handles first (blur focus handles, the annotation layers, the cover
// overlay); a tap nothing takes clears the selection and ends text editing. A drag is one gesture of the
// document. A change of one annotation repaints only where it was and where it is; other changes redraw
// the whole canvas. The rasters it computes are cached across repaints. A double click on a text opens
// an editor over it that writes every keystroke and commits when it loses focus.
class CompositionView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double margin = 28;

    CompositionView(EditorDocument& document, Clock& clock, QWidget* parent = nullptr);

    void setImageSize(QSizeF size);
    void setRaster(const std::optional<ScreenshotEditorRaster>& raster);
    void setEditingRedactionCovers(bool editing);
    // Design points to view points; absent fits the canvas into the column.
    void setZoom(std::optional<double> zoom);
    // Draws the screenshot's pixels unsmoothed (at 100 % and above).
    void setPixelZoom(bool pixelZoom);
    // The ratio the crop handles hold (unit width ÷ unit height); none for a free crop.
    void setCropAspectRatio(std::optional<double> ratio);
    // The tool with which a drag draws a new layer; none for no drawing.
    void setPlacementTool(std::optional<CanvasPlacementTool> tool);
    // A notice shown instead of the canvas (the capture could not be read); empty for none.
    void setNotice(const QString& notice);
    // Where Alt is read at the start of a drag; the application's live state unless set.
    void setModifierSource(const ModifierSource* modifiers);
    // The text layer being edited in place.
    std::optional<QUuid> editingTextID() const { return m_scene.editingTextID; }
    void setEditingTextID(std::optional<QUuid> id);
    QPlainTextEdit* textEditor() const { return m_textEditor; }

    // Where a design canvas of `designSize` is drawn in `area`: fitted inside the margin, or at `zoom`,
    // centred either way.
    static QRectF canvasPlacement(QSizeF designSize, const QRectF& area, std::optional<double> zoom);
    QRectF canvasRect() const;
    CompositionLayout layout() const;
    // How many frames have been painted with a raster (the open-to-first-frame benchmark waits for one).
    int rasterFramesPainted() const { return m_rasterFrames; }
    const CompositionCache& cache() const { return m_cache; }

Q_SIGNALS:
    // A tap that no element took; the selection has been cleared.
    void backgroundTapped();
    // A placement drag made a layer: where the next text goes (unit canvas point), and the new layer.
    void placementAnchorChanged(QPointF anchor);
    void placementFinished(const EditorSelection& selection);
    // A click with the arrow tool picked an existing arrow (already selected).
    void existingElementSelected(const EditorSelection& selection);
    // A new layer was created, which ends editing a text in place.
    void textEditingEnded();
    // The text being edited in place changed: one began (a double click, or asked for), ended (committed,
    // a background tap, its layer gone) or another took its place; none while nothing is edited.
    void editingTextChanged(std::optional<QUuid> id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

public:
    // The help of the topmost element under `point` (in widget coordinates); empty for none.
    QString toolTipAt(QPointF point);

private:
    // The elements above the screenshot now, bottom to top.
    QList<CanvasElement*> elements();
    QPointF toCanvas(QPointF point) const;
    void updateAnimation();
    // Repaints what a change of the annotation layers or the selection touched.
    void layersChanged();
    void keepNewLoupesInside();
    void placeTextEditor();
    void announceEditingText();
    void commitTextEditing(const QUuid& id);

    EditorDocument& m_document;
    Clock& m_clock;
    QSizeF m_imageSize;
    std::optional<ScreenshotEditorRaster> m_raster;
    bool m_editingCovers = false;
    std::optional<double> m_zoom;
    QString m_notice;
    CompositionCache m_cache;
    BlurFocusControls m_blurFocus;
    RedactionCanvasOverlay m_covers;
    SystemModifierSource m_systemModifiers;
    LayerScene m_scene;
    CanvasLayers m_layers;
    QPlainTextEdit* m_textEditor = nullptr;
    std::optional<QUuid> m_announcedEditingText; // what editingTextChanged last said
    CropOverlay m_crop;
    PlacementLayer m_placement;
    bool m_pixelZoom = false;
    CanvasElement* m_dragged = nullptr;
    bool m_pressedBackground = false;
    QTimer m_animation;
    int m_rasterFrames = 0;
};

} // namespace glimplet
