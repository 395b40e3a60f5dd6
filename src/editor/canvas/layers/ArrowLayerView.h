#pragma once

#include "editor/canvas/core/CanvasHandle.h"
#include "editor/canvas/layers/LayerView.h"
#include "editor/model/ArrowLayer.h"

#include <QList>
#include <QPainterPath>

namespace glimplet {

// One arrow: a straight or quadratic shaft with a head, a dot or nothing at each end. Grabbed up to 15
// points from its line; a body drag past 10 points moves both ends (and the curve point) together without
// leaving the canvas, Alt at the start leaves a copy. Selected, it shows a dashed outline and handles for
// its ends and curve point.
class ArrowLayerView final : public LayerView<ArrowLayer> {
public:
    static constexpr double hitWidth = 30;
    static constexpr double dragDistance = 10;
    static constexpr double dotMinimum = 12;

    enum class Part { body, start, end, curve };

    using LayerView::LayerView;

    static QPainterPath path(const ArrowLayer& layer, const CompositionLayout& layout);
    static double strokeWidth(const ArrowLayer& layer, double layoutScale);
    // The handles shown on a selected arrow: start, end, and the curve point when it has one.
    static QList<std::pair<Part, CanvasHandle>> handles(
        const ArrowLayer& layer, const CompositionLayout& layout);
    // The arrow after a handle drag of `part` to the canvas point `point`.
    static ArrowLayer draggedHandle(
        ArrowLayer layer, Part part, QPointF point, const CompositionLayout& layout);
    // The arrow after a body drag of `translation` from `origin`.
    static ArrowLayer draggedBody(
        ArrowLayer layer, const ArrowLayer& origin, QSizeF translation, QSizeF canvas);

    void paint(QPainter& painter, const CompositionLayout& layout) const override;
    bool hitTest(QPointF point, const CompositionLayout& layout) const override;
    bool hitsHandle(QPointF point, const CompositionLayout& layout) const override;
    bool press(QPointF point, const CompositionLayout& layout) override;
    void move(QPointF point, const CompositionLayout& layout) override;
    void release(QPointF point, const CompositionLayout& layout) override;
    QRectF bounds(const CompositionLayout& layout) const override;

private:
    std::optional<Part> handleAt(QPointF point, const CompositionLayout& layout) const;

    std::optional<Part> m_drag;
    DragTracker m_tracker;
    std::optional<ArrowLayer> m_dragOrigin;
};

} // namespace glimplet
