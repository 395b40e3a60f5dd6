/*
 * Draws and edits one magnifier layer. geometry turns the stored unit position, diameter and
 * magnification into drawn values for the current canvas, and each method recomputes it from the
 * document. partAt decides what a point is over and press records that part. move drags or resizes
 * the lens once the tracker lets the drag through. release runs move a last time and treats a
 * press that never became a drag as a click.
 */
#include "editor/canvas/layers/LoupeLayerView.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/canvas/core/SystemColors.h"
#include "editor/canvas/render/ScreenshotRasterSurface.h"
#include "editor/model/CanvasGeometry.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace glimplet {

namespace {

constexpr double buttonSize = 22;
constexpr double controlsGap = 16;

QRectF lensRect(const LoupeLayerView::Geometry& g)
{
    return { g.center - QPointF(g.diameter / 2, g.diameter / 2), QSizeF(g.diameter, g.diameter) };
}

QRectF zoomOutRect(const QRectF& controls)
{
    return { controls.left() + 8, controls.center().y() - buttonSize / 2, buttonSize, buttonSize };
}

QRectF zoomInRect(const QRectF& controls)
{
    return { controls.right() - 8 - buttonSize, controls.center().y() - buttonSize / 2, buttonSize,
        buttonSize };
}

} // namespace

LoupeLayerView::Geometry LoupeLayerView::geometry(
    const LoupeLayer& layer, const CompositionLayout& layout, QSizeF imageSize)
{
    const QSizeF canvas = LayerScene::canvasSize(layout);
    const double w = canvas.width();
    const double h = canvas.height();
    Geometry g;
    // The stored diameter is a fraction of the canvas's shorter side, floored at 56 points: 0.2 on
    // an 800×600 canvas gives 120.
    g.diameter = std::max(layer.diameter * std::min(w, h), minimumDiameter);
    const QPointF local = clampPointInBounds(
        { layer.position.x() * w, layer.position.y() * h }, canvas, g.diameter / 2 + edgeMargin);
    g.center = local + layout.canvasRect.topLeft();
    // Without area the unit centre stays at (0, 0), so callers that store it check the canvas
    // first.
    if (w > 0 && h > 0)
        g.unitCenter = { std::clamp(local.x() / w, 0.0, 1.0), std::clamp(local.y() / h, 0.0, 1.0) };
    // Image sides are floored at 1 so nothing divides by zero. Example: canvas 800×600, image
    // 1600×1000, magnification 2 gives 2 × max(0.5, 0.6) = 1.2.
    g.zoom = layer.magnification
        * std::max(w / std::max(imageSize.width(), 1.0), h / std::max(imageSize.height(), 1.0));
    return g;
}

double LoupeLayerView::zoomedOut(double magnification)
{
    // Steps of 0.25, floored at 1.25: 1.4 gives 1.25.
    return std::max(magnification - 0.25, 1.25);
}

double LoupeLayerView::zoomedIn(double magnification)
{
    return std::min(magnification + 0.25, 4.0);
}

QString LoupeLayerView::magnificationLabel(double magnification)
{
    return QString::number(magnification, 'g', 2) + QChar(0x00D7);
}

QRectF LoupeLayerView::controlsRect(const Geometry& g)
{
    const QRectF lens = lensRect(g);
    // Two 22-point buttons plus 68 points of insets and label room, 38 points tall.
    const QSizeF size(2 * buttonSize + 2 * 8 + 2 * 8 + 36, buttonSize + 16);
    // The top sits 22 points above the lens bottom, so the bar overlaps the circle and reaches 16
    // points below it.
    return { QPointF(lens.center().x() - size.width() / 2, lens.bottom() + controlsGap - size.height()),
        size };
}

CanvasHandle LoupeLayerView::resizeHandle(const Geometry& g)
{
    const double half = CanvasHandle::diameter / 2;
    return { lensRect(g).bottomRight() + QPointF(8 - half, 8 - half), QStringLiteral("Resize loupe"),
        SystemColors::blue, CanvasHandle::Glyph::resize };
}

void LoupeLayerView::keepInside(const CompositionLayout& layout)
{
    std::optional<LoupeLayer> loupe = layer();
    const QSizeF canvas = LayerScene::canvasSize(layout);
    if (!loupe || !(canvas.width() > 0) || !(canvas.height() > 0))
        return;
    // Rewrites the stored position as the clamped centre that geometry draws, so later drags start
    // from the visible place.
    loupe->position = geometry(*loupe, layout, m_scene.imageSize).unitCenter;
    write(*loupe);
}

void LoupeLayerView::paint(QPainter& painter, const CompositionLayout& layout) const
{
    const std::optional<LoupeLayer> loupe = layer();
    if (!loupe)
        return;
    const Geometry g = geometry(*loupe, layout, m_scene.imageSize);
    const QRectF lens = lensRect(g);
    const QSizeF canvas = LayerScene::canvasSize(layout);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The rim's shadow first, so the lens covers its inner half.
    for (int ring = 0; ring < 4; ++ring) {
        const double grow = 1.25 * ring + 1.5;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 22));
        painter.drawEllipse(lens.translated(0, 2).adjusted(-grow, -grow, grow, grow));
    }
    painter.save();
    QPainterPath circle;
    circle.addEllipse(lens);
    painter.setClipPath(circle, Qt::IntersectClip);
    const QSizeF enlarged = m_scene.imageSize * g.zoom;
    // Shifts the enlarged screenshot so the spot at the loupe's unit place lands under the lens
    // centre: with unitCenter.x 0.25, an 800-point canvas and magnification 2, the surface centre
    // sits 400 points right of the lens centre.
    const QPointF surfaceCenter = g.center
        + QPointF(canvas.width() * loupe->magnification * (0.5 - g.unitCenter.x()),
            canvas.height() * loupe->magnification * (0.5 - g.unitCenter.y()));
    ScreenshotRasterSurface::paint(painter, m_scene.raster, m_scene.fallback,
        QRectF(surfaceCenter - QPointF(enlarged.width() / 2, enlarged.height() / 2), enlarged), true);
    painter.restore();
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(lens);
    if (isSelected()) {
        painter.setPen(dashedPen(SystemColors::blue, 2, 5, 4));
        painter.drawEllipse(lens);
        const QRectF controls = controlsRect(g);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(246, 246, 246, 235));
        painter.drawRoundedRect(controls, controls.height() / 2, controls.height() / 2);
        painter.setPen(QPen(QColor(40, 40, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
        for (const QRectF& button : { zoomOutRect(controls), zoomInRect(controls) }) {
            // Both buttons get a magnifier glyph with a minus bar; the zoom-in one adds its
            // vertical bar below.
            const QPointF c = button.center() - QPointF(2, 2);
            painter.drawEllipse(c, 5, 5);
            painter.drawLine(c + QPointF(3.5, 3.5), c + QPointF(8, 8));
            painter.drawLine(c - QPointF(2.5, 0), c + QPointF(2.5, 0));
        }
        const QPointF plus = zoomInRect(controls).center() - QPointF(2, 2);
        painter.drawLine(plus - QPointF(0, 2.5), plus + QPointF(0, 2.5));
        QFont caption = painter.font();
        caption.setPointSizeF(10);
        painter.setFont(caption);
        painter.drawText(controls, Qt::AlignCenter, magnificationLabel(loupe->magnification));
        resizeHandle(g).paint(painter);
    }
    painter.restore();
}

std::optional<LoupeLayerView::Part> LoupeLayerView::partAt(
    QPointF point, const CompositionLayout& layout) const
{
    const std::optional<LoupeLayer> loupe = layer();
    if (!loupe)
        return std::nullopt;
    const Geometry g = geometry(*loupe, layout, m_scene.imageSize);
    if (isSelected()) {
        // The handle and buttons are tested before the lens because the control bar overlaps the
        // circle; they exist only on a selected loupe.
        if (resizeHandle(g).contains(point))
            return Part::resize;
        const QRectF controls = controlsRect(g);
        if (zoomOutRect(controls).contains(point))
            return Part::zoomOut;
        if (zoomInRect(controls).contains(point))
            return Part::zoomIn;
    }
    if (QLineF(g.center, point).length() <= g.diameter / 2)
        return Part::lens;
    return std::nullopt;
}

bool LoupeLayerView::hitTest(QPointF point, const CompositionLayout& layout) const
{
    return partAt(point, layout).has_value();
}

bool LoupeLayerView::hitsHandle(QPointF point, const CompositionLayout& layout) const
{
    const std::optional<Part> part = partAt(point, layout);
    return part && *part != Part::lens;
}

bool LoupeLayerView::press(QPointF point, const CompositionLayout& layout)
{
    // Cleared first so a rejected press leaves no stale part for move and release.
    m_drag.reset();
    if (!m_scene.interactive())
        return false;
    m_drag = partAt(point, layout);
    if (!m_drag)
        return false;
    // Resize waits for 10 points; the lens and the buttons start at 1, so a button press that
    // wanders more than a point is no longer a click.
    m_tracker = DragTracker(point, *m_drag == Part::resize ? resizeDistance : moveDistance);
    return true;
}

void LoupeLayerView::move(QPointF point, const CompositionLayout& layout)
{
    std::optional<LoupeLayer> loupe = layer();
    if (!m_drag || !loupe || !m_tracker.update(point))
        return;
    const QSizeF canvas = LayerScene::canvasSize(layout);
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return;
    const Geometry g = geometry(*loupe, layout, m_scene.imageSize);
    // The centre jumps to the pointer instead of keeping the grab offset, clamped with the margin
    // geometry uses; dragging an unselected loupe selects it.
    if (*m_drag == Part::lens) {
        select();
        const QPointF local
            = clampPointInBounds(point - layout.canvasRect.topLeft(), canvas, g.diameter / 2 + edgeMargin);
        loupe->position
            = LayerScene::clampUnit({ local.x() / canvas.width(), local.y() / canvas.height() }, 0, 1);
        write(*loupe);
    } else if (*m_drag == Part::resize) {
        const double shorter = std::min(canvas.width(), canvas.height());
        // Twice the pointer's distance from the centre over the shorter side, within 0.12…0.65: 90
        // points on a 600-point side gives 0.3.
        const double diameter = std::clamp(2 * QLineF(point, g.center).length() / shorter, 0.12, 0.65);
        if (diameter == loupe->diameter)
            return;
        loupe->diameter = diameter;
        // A larger loupe may no longer fit where it was: store the centre it is drawn at.
        loupe->position = geometry(*loupe, layout, m_scene.imageSize).unitCenter;
        write(*loupe);
    }
}

void LoupeLayerView::release(QPointF point, const CompositionLayout& layout)
{
    // Applies the final point before judging the press.
    move(point, layout);
    std::optional<LoupeLayer> loupe = layer();
    // A press the tracker never started is a click: a zoom button steps the magnification and the
    // lens selects. move has no branch for the buttons, so dragging off one does nothing.
    if (m_drag && loupe && !m_tracker.started()) {
        if (*m_drag == Part::zoomOut || *m_drag == Part::zoomIn) {
            loupe->magnification
                = *m_drag == Part::zoomIn ? zoomedIn(loupe->magnification) : zoomedOut(loupe->magnification);
            write(*loupe);
        } else if (*m_drag == Part::lens) {
            select();
        }
    }
    m_drag.reset();
}

QRectF LoupeLayerView::bounds(const CompositionLayout& layout) const
{
    const std::optional<LoupeLayer> loupe = layer();
    if (!loupe)
        return {};
    const Geometry g = geometry(*loupe, layout, m_scene.imageSize);
    // Room for the rim's pen and the shadow rings, with 2 points more below for their downward
    // shift.
    QRectF painted = lensRect(g).adjusted(-8, -8, 8, 10);
    if (isSelected())
        painted |= controlsRect(g).adjusted(-2, -2, 2, 2)
            | lensRect(g).adjusted(-8, -8, 8 + CanvasHandle::diameter, 8 + CanvasHandle::diameter);
    return painted;
}

} // namespace glimplet
