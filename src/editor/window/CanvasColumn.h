#pragma once

#include <QWidget>

class QLabel;

namespace glimplet {

class CompositionView;
class EditorCanvasViewport;
class EditorViewModel;
class ZoomBar;

// The centre of the editor window: the canvas in its zoomable viewport, the zoom bar floating 12 points
// from the bottom and trailing edges, and, when the full-resolution screenshot could not be loaded, a
// notice centred over the canvas that lets clicks through. It shows the view model's zoom and sends the
// viewport's fit reports, pinches and the zoom bar's requests back to it.
class CanvasColumn final : public QWidget {
    Q_OBJECT
public:
    CanvasColumn(EditorViewModel& model, CompositionView* canvas, QWidget* parent = nullptr);

    EditorCanvasViewport& viewport() const { return *m_viewport; }
    ZoomBar& zoomBar() const { return *m_zoomBar; }
    // The failure notice; hidden unless the raster failed to load.
    QLabel& notice() const { return *m_notice; }

    // Shows the model's state and the document's canvas size now.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeOverlays();

    EditorViewModel& m_model;
    CompositionView* m_canvas = nullptr;
    EditorCanvasViewport* m_viewport = nullptr;
    ZoomBar* m_zoomBar = nullptr;
    QLabel* m_notice = nullptr;
};

} // namespace glimplet
