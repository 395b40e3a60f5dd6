/*
 * Draws and edits one shape layer. frame turns its unit centre and size into a canvas rectangle,
 * ShapePaths gives the outline for its kind, and the outline is filled with a colour or a blurred
 * copy of the image stack, then stroked. press picks a resize or a move. move applies the
 * tracker's whole translation to values captured at the drag's start. Blurred fills are cached in
 * the scene by layer id.
 */
#include "editor/canvas/layers/ShapeLayerView.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/canvas/core/SystemColors.h"
#include "editor/canvas/layers/shapes/ShapePaths.h"
#include "editor/canvas/render/CompositionCache.h"
#include "editor/canvas/render/RasterFilters.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace glimplet {

namespace {

Qt::PenJoinStyle joinFor(ShapeKind kind)
{
    switch (kind) {
    case ShapeKind::triangle:
    case ShapeKind::diamond:
    case ShapeKind::star:
        return Qt::RoundJoin;
    default:
        return Qt::MiterJoin;
    }
}

} // namespace

QRectF ShapeLayerView::frame(const ShapeLayer& layer, const CompositionLayout& layout)
{
    const QSizeF canvas = LayerScene::canvasSize(layout);
    // Each side is a fraction of the matching canvas side, floored at minimumSide: size (0.2, 0.3)
    // on 1000×500 gives 200×150, centred on the position.
    const QSizeF size(std::max(canvas.width() * layer.size.width(), minimumSide),
        std::max(canvas.height() * layer.size.height(), minimumSide));
    const QPointF c = LayerScene::toCanvas(layer.position, layout);
    return { c - QPointF(size.width() / 2, size.height() / 2), size };
}

double ShapeLayerView::blurRadius(const ShapeLayer& layer, double layoutScale)
{
    // A missing strength uses the default; the strength is clamped to 2…80 and scaled by the
    // layout, and the radius is kept at least half a point: 10 at scale 0.5 gives 5.
    const double strength
        = std::clamp(layer.blurStrength.value_or(ShapeLayer::defaultBlurStrength), 2.0, 80.0);
    return std::max(strength * layoutScale, 0.5);
}

CanvasHandle ShapeLayerView::resizeHandle(const QRectF& frame)
{
    const double half = CanvasHandle::diameter / 2;
    return { frame.bottomRight() + QPointF(handleOffset - half, handleOffset - half),
        QStringLiteral("Resize shape"), SystemColors::orange, CanvasHandle::Glyph::resize };
}

std::optional<QSizeF> ShapeLayerView::resized(
    ShapeKind kind, QSizeF origin, QSizeF translation, QSizeF canvas)
{
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return std::nullopt;
    // Adds the drag as a fraction of the canvas to the size at press: width 0.2 plus 100 points on
    // a 1000-point canvas gives 0.3, within 0.05…0.95.
    double w = std::clamp(origin.width() + translation.width() / canvas.width(), 0.05, 0.95);
    double h = std::clamp(origin.height() + translation.height() / canvas.height(), 0.05, 0.95);
    // A circle takes the larger side for both.
    if (kind == ShapeKind::circle)
        w = h = std::max(w, h);
    return QSizeF(w, h);
}

std::optional<QPointF> ShapeLayerView::moved(QPointF origin, QSizeF translation, QSizeF canvas)
{
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return std::nullopt;
    // The centre stays within 2%…98% of the canvas on each axis.
    return LayerScene::clampUnit(
        { (origin.x() * canvas.width() + translation.width()) / canvas.width(),
            (origin.y() * canvas.height() + translation.height()) / canvas.height() },
        0.02, 0.98);
}

void ShapeLayerView::paint(QPainter& painter, const CompositionLayout& layout) const
{
    const std::optional<ShapeLayer> shape = layer();
    if (!shape)
        return;
    const QRectF box = frame(*shape, layout);
    const QPainterPath outline = ShapePaths::outline(shape->kind, box);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (shape->fillMode == ShapeFill::blur) {
        paintBlurFill(painter, *shape, box, outline, layout);
    } else {
        QColor fill = shape->fillColor.toColor();
        fill.setAlphaF(std::clamp(fill.alphaF() * shape->fillOpacity, 0.0, 1.0));
        painter.fillPath(outline, fill);
    }
    // Highlights are never stroked, and a zero line width skips the stroke too.
    if (shape->kind != ShapeKind::highlight && shape->lineWidth > 0) {
        QPen pen(
            shape->strokeColor.toColor(), shape->lineWidth, Qt::SolidLine, Qt::FlatCap, joinFor(shape->kind));
        pen.setMiterLimit(10);
        painter.strokePath(outline, pen);
    }
    if (isSelected()) {
        const CanvasHandle handle = resizeHandle(box);
        handle.paint(painter);
        painter.strokePath(ShapePaths::continuousRoundedRect(box, 10), dashedPen(Qt::white, 1.5, 5, 4));
    }
    painter.restore();
}

void ShapeLayerView::paintBlurFill(QPainter& painter, const ShapeLayer& layer, const QRectF& box,
    const QPainterPath& outline, const CompositionLayout& layout) const
{
    // Without an image stack painter the shape gets no fill.
    if (!m_scene.paintImageStack)
        return;
    const double radius = blurRadius(layer, layout.layoutScale);
    // Three radii of surrounding content are rendered in, so the blur near the outline draws from
    // what lies around it rather than from transparency.
    const double margin = std::ceil(radius * 3);
    const QRectF area = box.adjusted(-margin, -margin, margin, margin);
    const double scale = deviceScale(painter);
    // The blurred box is kept until the shape, its strength or the stack beneath it change.
    QByteArray key = m_scene.imageStackKey;
    key += QByteArray::number(area.x()) + ',' + QByteArray::number(area.y()) + ','
        + QByteArray::number(area.width()) + ',' + QByteArray::number(area.height()) + ','
        + QByteArray::number(radius) + ',' + QByteArray::number(scale);
    // operator[] creates an empty entry on first use, and its null image forces a render.
    LayerScene::CachedImage& cached = m_scene.blurFills[m_id];
    if (cached.key != key || cached.image.isNull()) {
        // Rendered in device pixels, at least 1×1, with the blur radius scaled to match.
        const QSize pixels(std::max(1, int(std::ceil(area.width() * scale))),
            std::max(1, int(std::ceil(area.height() * scale))));
        QImage stack(pixels, QImage::Format_ARGB32_Premultiplied);
        stack.fill(Qt::transparent);
        {
            // The painter is scoped so it ends before the image is blurred.
            QPainter boxPainter(&stack);
            boxPainter.scale(scale, scale);
            boxPainter.translate(-area.topLeft());
            m_scene.paintImageStack(boxPainter);
        }
        cached = { key, RasterFilters::gaussianBlur(stack, radius * scale) };
    }
    painter.save();
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.drawImage(area, cached.image);
    painter.restore();
}

bool ShapeLayerView::hitTest(QPointF point, const CompositionLayout& layout) const
{
    const std::optional<ShapeLayer> shape = layer();
    // The hit area is the whole frame rectangle, so the corners outside a circle or star count.
    return shape && frame(*shape, layout).contains(point);
}

bool ShapeLayerView::hitsHandle(QPointF point, const CompositionLayout& layout) const
{
    const std::optional<ShapeLayer> shape = layer();
    return shape && isSelected() && resizeHandle(frame(*shape, layout)).contains(point);
}

bool ShapeLayerView::press(QPointF point, const CompositionLayout& layout)
{
    const std::optional<ShapeLayer> shape = layer();
    m_drag = Drag::none;
    if (!shape || !m_scene.interactive())
        return false;
    // The handle wins over the body and only hits on a selected shape; a zero distance starts the
    // resize at once.
    if (hitsHandle(point, layout)) {
        m_drag = Drag::resize;
        m_tracker = DragTracker(point, 0);
        m_resizeOrigin = shape->size;
        return true;
    }
    if (!frame(*shape, layout).contains(point))
        return false;
    m_drag = Drag::move;
    m_tracker = DragTracker(point, moveDistance, m_scene.modifiers);
    return true;
}

void ShapeLayerView::move(QPointF point, const CompositionLayout& layout)
{
    std::optional<ShapeLayer> shape = layer();
    if (m_drag == Drag::none || !shape || !m_tracker.update(point))
        return;
    const QSizeF canvas = LayerScene::canvasSize(layout);
    if (m_drag == Drag::resize) {
        // The size comes from the size at press plus the whole translation, not step by step.
        if (const std::optional<QSizeF> size
            = resized(shape->kind, m_resizeOrigin, m_tracker.translation(), canvas))
            shape->size = *size;
        write(*shape);
        return;
    }
    select();
    // On the drag's first step the start position is captured, and an Alt-drag saves the layer as
    // the original to restore.
    if (m_tracker.justStarted()) {
        m_dragOrigin = shape->position;
        if (m_tracker.altAtStart())
            rememberDuplicateOrigin();
    }
    if (const std::optional<QPointF> position = moved(m_dragOrigin, m_tracker.translation(), canvas)) {
        shape->position = *position;
        write(*shape);
    }
}

void ShapeLayerView::release(QPointF point, const CompositionLayout& layout)
{
    move(point, layout);
    // Only a move press counts as on the body, so a resize press never selects.
    endPress(m_drag == Drag::move, m_tracker.started());
    m_drag = Drag::none;
}

QRectF ShapeLayerView::bounds(const CompositionLayout& layout) const
{
    const std::optional<ShapeLayer> shape = layer();
    if (!shape)
        return {};
    // Half the stroke width plus 2 points around the frame.
    const double stroke = shape->lineWidth / 2 + 2;
    QRectF painted = frame(*shape, layout).adjusted(-stroke, -stroke, stroke, stroke);
    if (isSelected()) {
        painted |= resizeHandle(frame(*shape, layout)).paintedBounds();
    }
    return painted;
}

} // namespace glimplet
