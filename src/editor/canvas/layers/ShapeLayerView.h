#pragma once

#include "editor/canvas/core/CanvasHandle.h"
#include "editor/canvas/layers/LayerView.h"
#include "editor/model/ShapeLayer.h"

#include <QSizeF>

namespace glimplet {

// One shape annotation: its outline filled with a colour or with the blurred image stack beneath it,
// stroked; selected, a dashed outline on its frame and an orange resize handle off its bottom-right
// corner. A drag past 1 point moves it (Alt at the start leaves a copy), the handle resizes it about its
// centre.
class ShapeLayerView final : public LayerView<ShapeLayer> {
public:
    static constexpr double minimumSide = 36; // points on screen, whatever the stored size
    static constexpr double moveDistance = 1;
    static constexpr double handleOffset = 8;

    using LayerView::LayerView;

    // The frame the shape is drawn in, centred on its position.
    static QRectF frame(const ShapeLayer& layer, const CompositionLayout& layout);
    // Blur radius of a blur fill at `layoutScale`: strength clamped to 2…80 (28 unset), at least 0.5.
    static double blurRadius(const ShapeLayer& layer, double layoutScale);
    static CanvasHandle resizeHandle(const QRectF& frame);
    // The size after a resize drag of `translation` points from `origin` on a canvas of `canvas` points.
    static std::optional<QSizeF> resized(ShapeKind kind, QSizeF origin, QSizeF translation, QSizeF canvas);
    // The position after a move of `translation` from `origin`; nothing on a canvas without area.
    static std::optional<QPointF> moved(QPointF origin, QSizeF translation, QSizeF canvas);

    void paint(QPainter& painter, const CompositionLayout& layout) const override;
    bool hitTest(QPointF point, const CompositionLayout& layout) const override;
    bool hitsHandle(QPointF point, const CompositionLayout& layout) const override;
    bool press(QPointF point, const CompositionLayout& layout) override;
    void move(QPointF point, const CompositionLayout& layout) override;
    void release(QPointF point, const CompositionLayout& layout) override;
    QRectF bounds(const CompositionLayout& layout) const override;

private:
    void paintBlurFill(QPainter& painter, const ShapeLayer& layer, const QRectF& frame,
        const QPainterPath& outline, const CompositionLayout& layout) const;

    enum class Drag { none, move, resize };
    Drag m_drag = Drag::none;
    DragTracker m_tracker;
    QPointF m_dragOrigin;
    QSizeF m_resizeOrigin;
};

} // namespace glimplet
