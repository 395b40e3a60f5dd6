#pragma once

#include "editor/canvas/core/CanvasElement.h"
#include "editor/model/CanvasPlacementTool.h"
#include "editor/model/EditorSelection.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace glimplet {

class EditorDocument;

// Drawing a new shape or arrow by dragging on the canvas while a placement tool is active. It takes every
// press over the canvas: once the pointer has gone 4 points it adds the layer to the document (with the
// tool's built-in and remembered style) and stretches it with the pointer; an arrow bends to follow a
// curved stroke. At the end a short shape drag gives the kind's click size, an arrow that came back to its
// start is removed again, and a click with the arrow tool selects the nearest arrow within 24 points.
// Points are canvas points (origin at the canvas's top left), clamped into the canvas.
class PlacementLayer final : public CanvasElement {
public:
    static constexpr double startDistance = 4;
    static constexpr double shortShapeDrag = 12;
    static constexpr double arrowPickDistance = 24;

    // What the owner hears: where the next text goes (unit canvas point), the layer a drag made, and the
    // existing arrow a click picked. The document's selection is left to the owner for the first two.
    struct Callbacks {
        std::function<void(QPointF)> anchorChanged;
        std::function<void(const EditorSelection&)> placementFinished;
        std::function<void(const EditorSelection&)> existingElementSelected;
        // The text layer being edited in place stops being edited (a layer was created).
        std::function<void()> textEditingEnded;
    };

    PlacementLayer(EditorDocument& document, Callbacks callbacks = {});

    void setTool(std::optional<CanvasPlacementTool> tool) { m_tool = tool; }
    std::optional<CanvasPlacementTool> tool() const { return m_tool; }
    bool isDrawing() const { return m_layerID.has_value(); }

    // The layer's accessibility label for a tool.
    static QString hint(const CanvasPlacementTool& tool);
    // The control point (unit canvas point) that makes a quadratic curve from `start` to `end` pass
    // through the sample farthest from the chord; none keeps the arrow straight. Canvas points in.
    static std::optional<QPointF> fitArrowCurve(
        const QList<QPointF>& samples, QPointF start, QPointF end, QSizeF canvas);
    // The size a shape of `kind` gets from a click or a short drag, in unit canvas sizes.
    static QSizeF clickSize(ShapeKind kind);
    // The unit rectangle a shape drag from `start` to `current` covers (a circle stays square), inside
    // the canvas.
    static QRectF shapeRect(ShapeKind kind, QPointF start, QPointF current, QSizeF canvas);

    void paint(QPainter& painter, const CompositionLayout& layout) const override;
    bool hitTest(QPointF point, const CompositionLayout& layout) const override;
    bool press(QPointF point, const CompositionLayout& layout) override;
    void move(QPointF point, const CompositionLayout& layout) override;
    void release(QPointF point, const CompositionLayout& layout) override;

private:
    void begin(QPointF start, QSizeF canvas);
    void update(QPointF start, QPointF current, QSizeF canvas);
    void finish(QPointF start, QPointF end, QSizeF canvas);
    void selectArrowAt(QPointF point, QSizeF canvas);
    void reset();

    EditorDocument& m_document;
    Callbacks m_callbacks;
    std::optional<CanvasPlacementTool> m_tool;
    std::optional<QUuid> m_layerID;
    std::optional<QPointF> m_start;
    QList<QPointF> m_samples;
};

} // namespace glimplet
