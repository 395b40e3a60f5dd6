#pragma once

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/canvas/overlays/BlurFocusControls.h"
#include "editor/canvas/overlays/CropOverlay.h"
#include "editor/canvas/overlays/PlacementLayer.h"
#include "editor/canvas/overlays/RedactionCanvasOverlay.h"
#include "editor/canvas/render/CompositionCache.h"
#include "editor/canvas/render/ScreenshotEditorRaster.h"

#include <QTimer>
#include <QWidget>
#include <optional>

namespace glimplet {

class Clock;
class EditorDocument;

// The editor's canvas: the document drawn by the composition renderer from the editor's preview raster,
// fitted into the column with a margin (or at a set zoom), on the under-page shade. A press goes to the
// topmost element that takes it (blur focus handles, the cover overlay); a tap nothing takes clears the
// selection. Redraws whenever the document changes; the rasters it computes are cached across repaints.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The elements above the screenshot now, bottom to top.
    QList<CanvasElement*> elements();
    QPointF toCanvas(QPointF point) const;
    void updateAnimation();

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
    CropOverlay m_crop;
    PlacementLayer m_placement;
    bool m_pixelZoom = false;
    CanvasElement* m_dragged = nullptr;
    bool m_pressedBackground = false;
    QTimer m_animation;
    int m_rasterFrames = 0;
};

} // namespace glimplet
