/*
 * Draws an arrow layer, hit-tests it and turns drags on it into edits of the layer. The layer's
 * unit points are converted to view points through LayerScene for every paint and test. A selected
 * arrow shows handles at its start and end, and at its curve point when it has one. A press picks
 * a handle before the body, and moves pass through a DragTracker. Handle drags write the dragged
 * point directly. Body drags translate from the layer as it stood when the drag started. Release
 * applies a last move, then reports the press through endPress.
 */
#include "editor/canvas/layers/ArrowLayerView.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/canvas/core/SystemColors.h"
#include "editor/canvas/layers/ArrowGeometry.h"
#include "editor/model/CanvasGeometry.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>

namespace glimplet {

namespace {

struct Ends {
    QPointF start;
    QPointF end;
    std::optional<QPointF> control;
};

// The stored unit points are converted once here, and painting, handles and bounds all use the
// result.
Ends endsOf(const ArrowLayer& layer, const CompositionLayout& layout)
{
    Ends ends { LayerScene::toCanvas(layer.start, layout), LayerScene::toCanvas(layer.end, layout), {} };
    if (layer.control)
        ends.control = LayerScene::toCanvas(*layer.control, layout);
    return ends;
}

void paintEnd(QPainter& painter, LineEndStyle style, QPointF point, double angle, const QColor& color,
    double width, double dotDiameter)
{
    switch (style) {
    case LineEndStyle::line:
        // A plain end draws nothing beyond the shaft.
        return;
    case LineEndStyle::arrow: {
        QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        // The head is stroked open, not filled, at the shaft's width.
        painter.strokePath(ArrowGeometry::head(point, angle, width), pen);
        return;
    }
    case LineEndStyle::dot:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(point, dotDiameter / 2, dotDiameter / 2);
        return;
    }
}

} // namespace

QPainterPath ArrowLayerView::path(const ArrowLayer& layer, const CompositionLayout& layout)
{
    const Ends ends = endsOf(layer, layout);
    QPainterPath shaft(ends.start);
    // With a control point the shaft is a quadratic curve bent toward that point; without one it
    // is a straight line.
    if (ends.control)
        shaft.quadTo(*ends.control, ends.end);
    else
        shaft.lineTo(ends.end);
    return shaft;
}

double ArrowLayerView::strokeWidth(const ArrowLayer& layer, double layoutScale)
{
    // The stroke is never thinner than one view point, however small the layout scale.
    return std::max(layer.lineWidth * layoutScale, 1.0);
}

QList<std::pair<ArrowLayerView::Part, CanvasHandle>> ArrowLayerView::handles(
    const ArrowLayer& layer, const CompositionLayout& layout)
{
    const Ends ends = endsOf(layer, layout);
    QList<std::pair<Part, CanvasHandle>> made {
        { Part::start,
            { ends.start, QStringLiteral("Arrow start"), SystemColors::orange, CanvasHandle::Glyph::move } },
        { Part::end,
            { ends.end, QStringLiteral("Arrow end"), SystemColors::orange, CanvasHandle::Glyph::move } },
    };
    if (ends.control) {
        // The curve handle stays 18 points inside the canvas, so it can always be grabbed.
        const QRectF& canvas = layout.canvasRect;
        const auto inside = [](double value, double low, double side) {
            // Example: on a canvas 300 wide starting at x 100, a control at x 90 is drawn at 118.
            // A canvas under 36 points wide puts the handle 18 points in from its left edge.
            return side < 36 ? low + 18 : std::clamp(value, low + 18, low + side - 18);
        };
        const QPointF at(inside(ends.control->x(), canvas.left(), canvas.width()),
            inside(ends.control->y(), canvas.top(), canvas.height()));
        made.append({ Part::curve,
            { at, QStringLiteral("Arrow curve"), SystemColors::purple, CanvasHandle::Glyph::move } });
    }
    return made;
}

ArrowLayer ArrowLayerView::draggedHandle(
    ArrowLayer layer, Part part, QPointF point, const CompositionLayout& layout)
{
    const std::optional<QPointF> unit = LayerScene::toUnit(point, layout);
    // A point that toUnit cannot map leaves the layer unchanged.
    if (!unit)
        return layer;
    switch (part) {
    case Part::start:
        // The ends keep a 0.02 margin. The curve point gets 0.035…0.965, the same range
        // fitArrowCurve clamps to.
        layer.start = LayerScene::clampUnit(*unit, 0.02, 0.98);
        break;
    case Part::end:
        layer.end = LayerScene::clampUnit(*unit, 0.02, 0.98);
        break;
    case Part::curve:
        layer.control = LayerScene::clampUnit(*unit, 0.035, 0.965);
        break;
    case Part::body:
        break;
    }
    return layer;
}

ArrowLayer ArrowLayerView::draggedBody(
    ArrowLayer layer, const ArrowLayer& origin, QSizeF translation, QSizeF canvas)
{
    // The view-point translation becomes unit fractions of the canvas; sides below 1 divide as 1.
    const double dx = translation.width() / std::max(canvas.width(), 1.0);
    const double dy = translation.height() / std::max(canvas.height(), 1.0);
    // Both ends move from the origin, not from the current layer, so each move applies the full
    // translation once rather than adding to the last.
    const auto [start, end] = translatePointsWithinUnitSquare(origin.start, origin.end, dx, dy);
    layer.start = start;
    layer.end = end;
    if (origin.control)
        layer.control = LayerScene::clampUnit(*origin.control + (start - origin.start), 0, 1);
    return layer;
}

void ArrowLayerView::paint(QPainter& painter, const CompositionLayout& layout) const
{
    const std::optional<ArrowLayer> arrow = layer();
    if (!arrow)
        return;
    const Ends ends = endsOf(*arrow, layout);
    const QPainterPath shaft = path(*arrow, layout);
    const double width = strokeWidth(*arrow, layout.layoutScale);
    const QColor color = arrow->color.toColor();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // A soft shadow under the shaft: two wider, fainter strokes a point lower.
    painter.save();
    painter.translate(0, 1);
    // Two strokes, 3 and 1.5 points wider than the shaft, at about 8 % and 12 % alpha.
    for (const auto& [extra, alpha] : { std::pair { 3.0, 0.08 }, std::pair { 1.5, 0.12 } }) {
        QPen shadow(
            QColor(0, 0, 0, int(alpha * 255)), width + extra, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.strokePath(shaft, shadow);
    }
    painter.restore();
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.strokePath(shaft, pen);
    // A dot is 2.3 line widths across at the layout scale, and never below dotMinimum.
    const double dot = std::max(dotMinimum, 2.3 * arrow->lineWidth * layout.layoutScale);
    paintEnd(painter, arrow->startStyle, ends.start,
        ArrowGeometry::endAngle(ends.start, ends.control.value_or(ends.end)), color, width, dot);
    paintEnd(painter, arrow->endStyle, ends.end,
        ArrowGeometry::endAngle(ends.end, ends.control.value_or(ends.start)), color, width, dot);
    if (isSelected()) {
        // A selected arrow gets a white dash over its shaft, with its handles drawn on top.
        painter.strokePath(shaft, dashedPen(QColor(255, 255, 255, 230), 1.5, 5, 4));
        for (const auto& [part, handle] : handles(*arrow, layout))
            handle.paint(painter);
    }
    painter.restore();
}

bool ArrowLayerView::hitTest(QPointF point, const CompositionLayout& layout) const
{
    const std::optional<ArrowLayer> arrow = layer();
    if (!arrow)
        return false;
    QPainterPathStroker stroker;
    // The hit area is the shaft stroked at hitWidth with round caps, whatever the drawn width.
    stroker.setWidth(hitWidth);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(path(*arrow, layout)).contains(point);
}

std::optional<ArrowLayerView::Part> ArrowLayerView::handleAt(
    QPointF point, const CompositionLayout& layout) const
{
    const std::optional<ArrowLayer> arrow = layer();
    // Handles take presses only while the arrow is selected.
    if (!arrow || !isSelected())
        return std::nullopt;
    return topmostHandleAt(handles(*arrow, layout), point);
}

bool ArrowLayerView::hitsHandle(QPointF point, const CompositionLayout& layout) const
{
    return handleAt(point, layout).has_value();
}

bool ArrowLayerView::press(QPointF point, const CompositionLayout& layout)
{
    // Earlier drag state is cleared first, so a refused press leaves nothing for move to act on.
    m_drag.reset();
    if (!m_scene.interactive())
        return false;
    m_drag = handleAt(point, layout);
    if (!m_drag && hitTest(point, layout))
        m_drag = Part::body;
    if (!m_drag)
        return false;
    // Each press gets a fresh tracker. The drag waits for dragDistance, and Alt is read through
    // the scene's modifier source.
    m_tracker = DragTracker(point, dragDistance, m_scene.modifiers);
    m_dragOrigin.reset();
    return true;
}

void ArrowLayerView::move(QPointF point, const CompositionLayout& layout)
{
    const std::optional<ArrowLayer> arrow = layer();
    // Moves before the drag has started change nothing.
    if (!m_drag || !arrow || !m_tracker.update(point))
        return;
    if (*m_drag != Part::body) {
        // Handle drags put the part at the pointer directly and need no origin.
        write(draggedHandle(*arrow, *m_drag, point, layout));
        return;
    }
    select();
    if (m_tracker.justStarted()) {
        // The origin is captured once, at the update that started the drag, and every later body
        // move translates from it. When Alt was held at that moment, rememberDuplicateOrigin is
        // called.
        m_dragOrigin = arrow;
        if (m_tracker.altAtStart())
            rememberDuplicateOrigin();
    }
    if (m_dragOrigin)
        write(draggedBody(*arrow, *m_dragOrigin, m_tracker.translation(), LayerScene::canvasSize(layout)));
}

void ArrowLayerView::release(QPointF point, const CompositionLayout& layout)
{
    move(point, layout);
    // The release point is applied before ending, so it counts even if no move reached it.
    // endPress learns whether this was a body press and whether the drag ever started.
    endPress(m_drag == Part::body, m_tracker.started());
    m_drag.reset();
    m_dragOrigin.reset();
}

QRectF ArrowLayerView::bounds(const CompositionLayout& layout) const
{
    const std::optional<ArrowLayer> arrow = layer();
    if (!arrow)
        return {};
    const double width = strokeWidth(*arrow, layout.layoutScale);
    // Heads reach up to their arm length beyond the end; dots and the shadow a little less.
    const double reach
        = std::max({ width + 16, dotMinimum, 2.3 * arrow->lineWidth * layout.layoutScale }) + width + 4;
    // controlPointRect includes the control point. A quadratic curve lies within the hull of its
    // points, so the rect covers the whole curve.
    QRectF painted = path(*arrow, layout).controlPointRect().adjusted(-reach, -reach, reach, reach);
    if (isSelected()) {
        // The handles widen the bounds only while they are drawn, that is, while the arrow is
        // selected; this includes the curve handle pulled inside the canvas.
        for (const auto& [part, handle] : handles(*arrow, layout))
            painted |= handle.paintedBounds();
    }
    return painted;
}

} // namespace glimplet
