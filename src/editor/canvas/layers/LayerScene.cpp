/*
 * Holds what a drawing's layer views share, and converts between unit points (fractions of the
 * layout's canvas rectangle) and canvas points; the conversions are static and read only the
 * layout.
 */
#include "editor/canvas/layers/LayerScene.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/model/EditorDocument.h"

#include <algorithm>

namespace glimplet {

LayerScene::LayerScene(const EditorDocument& document, EditorDocument* editable, RenderMode mode)
    : m_document(document)
    , m_editable(editable)
    , m_mode(mode)
{ }

bool LayerScene::showsSelection(const EditorSelection& selection) const
{
    // Both must hold: an export, or a scene without an editable document, never shows handles,
    // even for the selected layer.
    return interactive() && m_document.selection() == selection;
}

QPointF LayerScene::toCanvas(QPointF unit, const CompositionLayout& layout)
{
    const QRectF& canvas = layout.canvasRect;
    // Example: a canvas rectangle at (100, 50) sized 800×600 maps unit (0.5, 0.25) to (500, 200).
    return { canvas.left() + unit.x() * canvas.width(), canvas.top() + unit.y() * canvas.height() };
}

std::optional<QPointF> LayerScene::toUnit(QPointF point, const CompositionLayout& layout)
{
    const QRectF& canvas = layout.canvasRect;
    // The negated comparisons also reject NaN sizes.
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return std::nullopt;
    return QPointF(
        (point.x() - canvas.left()) / canvas.width(), (point.y() - canvas.top()) / canvas.height());
}

QSizeF LayerScene::canvasSize(const CompositionLayout& layout)
{
    return layout.canvasRect.size();
}

QPointF LayerScene::clampUnit(QPointF unit, double low, double high)
{
    return { std::clamp(unit.x(), low, high), std::clamp(unit.y(), low, high) };
}

} // namespace glimplet
