#pragma once

#include "editor/canvas/core/CanvasHandle.h"
#include "editor/canvas/layers/LayerView.h"
#include "editor/model/LoupeLayer.h"

namespace glimplet {

// One magnifying loupe: a circle showing the screenshot enlarged about the point at the loupe's relative
// place on the canvas, with a white rim. It is kept at least half its diameter plus 18 points inside the
// canvas. Selected: a dashed ring, zoom buttons (1.25…4 in steps of 0.25) below it and a resize handle.
// A drag past 1 point puts its centre under the pointer.
class LoupeLayerView final : public LayerView<LoupeLayer> {
public:
    static constexpr double minimumDiameter = 56;
    static constexpr double edgeMargin = 18;
    static constexpr double moveDistance = 1;
    static constexpr double resizeDistance = 10;

    struct Geometry {
        double diameter = 0; // drawn, points
        QPointF center; // drawn, canvas points
        QPointF unitCenter; // the drawn centre as a unit point
        double zoom = 0; // screenshot points to canvas points inside the lens
    };

    enum class Part { lens, resize, zoomOut, zoomIn };

    using LayerView::LayerView;

    static Geometry geometry(const LoupeLayer& layer, const CompositionLayout& layout, QSizeF imageSize);
    static double zoomedOut(double magnification);
    static double zoomedIn(double magnification);
    // "2×", "1.8×": two significant digits.
    static QString magnificationLabel(double magnification);
    static QRectF controlsRect(const Geometry& geometry);
    static CanvasHandle resizeHandle(const Geometry& geometry);

    // Moves a stored position that lies too near an edge to the drawn centre (when the loupe first shows
    // and after its diameter changes); nothing on a canvas without area.
    void keepInside(const CompositionLayout& layout);

    void paint(QPainter& painter, const CompositionLayout& layout) const override;
    bool hitTest(QPointF point, const CompositionLayout& layout) const override;
    bool hitsHandle(QPointF point, const CompositionLayout& layout) const override;
    bool press(QPointF point, const CompositionLayout& layout) override;
    void move(QPointF point, const CompositionLayout& layout) override;
    void release(QPointF point, const CompositionLayout& layout) override;
    QRectF bounds(const CompositionLayout& layout) const override;

private:
    std::optional<Part> partAt(QPointF point, const CompositionLayout& layout) const;

    std::optional<Part> m_drag;
    DragTracker m_tracker;
};

} // namespace glimplet
