/*
 * Draws and drags one sticker layer: an image fitted in a square, or its text in a font sized to
 * that square, turned about the frame's centre. press picks the part to drag: a handle when the
 * sticker is selected, else the body. move turns the DragTracker's travel into a new size,
 * rotation or position and writes the layer back, and release runs one last move before ending the
 * press. The size, rotation, pointer angle and position taken when the tracker has just started
 * are the origins that later moves measure from, so press must come before move and release. The
 * decoded image is cached by its bytes and reused across repaints and hit tests.
 */
#include "editor/canvas/layers/StickerLayerView.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/canvas/core/SystemColors.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace glimplet {

namespace {

// Sticker size is stored as a fraction of this side, so a sticker keeps its share of the canvas
// whatever the canvas's aspect.
double shorterSide(const CompositionLayout& layout)
{
    const QSizeF canvas = LayerScene::canvasSize(layout);
    return std::min(canvas.width(), canvas.height());
}

QFont emojiFont(double side)
{
    QFont font = QGuiApplication::font();
    // Keeps the point size at 1 or more, since a tiny or zero sticker size would otherwise ask for
    // a size of 0 or less.
    font.setPointSizeF(std::max(side, 1.0));
    return font;
}

} // namespace

const QImage& StickerLayerView::image(const StickerLayer& layer) const
{
    // A missing image and an empty one compare equal here and both give a null image, so a text
    // sticker never decodes anything.
    const QByteArray bytes = layer.imageData.value_or(QByteArray());
    if (bytes != m_imageBytes) {
        m_imageBytes = bytes;
        m_image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    }
    return m_image;
}

QRectF StickerLayerView::frame(const StickerLayer& layer, const CompositionLayout& layout) const
{
    const double side = layer.size * shorterSide(layout);
    const QPointF c = LayerScene::toCanvas(layer.position, layout);
    // An image sticker is an s × s square: size 0.2 on a 1000 × 600 canvas gives s = 120, a 120 ×
    // 120 box centred on the position.
    if (!image(layer).isNull())
        return { c - QPointF(side / 2, side / 2), QSizeF(side, side) };
    // A text sticker takes its text's natural width and line height at point size s, so its frame
    // need not be square.
    const QFontMetricsF fm(emojiFont(side));
    const QSizeF natural(fm.horizontalAdvance(layer.text), fm.height());
    return { c - QPointF(natural.width() / 2, natural.height() / 2), natural };
}

QPointF StickerLayerView::resizeHandleCenter(const QRectF& frame)
{
    const double half = resizeHandleDiameter / 2;
    // With diameter 25 and offset 7, the centre sits 5.5 points inside the bottom-right corner on
    // each axis, so the circle's edge reaches 7 points beyond it.
    return frame.bottomRight() + QPointF(handleOffset - half, handleOffset - half);
}

CanvasHandle StickerLayerView::rotateHandle(const QRectF& frame)
{
    const double half = CanvasHandle::diameter / 2;
    // Mirrors the resize handle's offset in y, so this handle rises above the top-right corner
    // instead of hanging below it.
    return { frame.topRight() + QPointF(handleOffset - half, half - handleOffset),
        QStringLiteral("Rotate sticker"), SystemColors::purple, CanvasHandle::Glyph::rotate };
}

double StickerLayerView::resized(double origin, double horizontalTravel, double shorter)
{
    // A canvas without area, or a NaN side, leaves the size as it was rather than dividing by it.
    if (!(shorter > 0))
        return origin;
    // Travel becomes a fraction of the shorter side: 60 points right on a 600-point side adds 0.1,
    // so 0.2 becomes 0.3; leftward travel shrinks it.
    return std::clamp(origin + horizontalTravel / shorter, 0.06, 0.6);
}

double StickerLayerView::pointerAngle(QPointF center, QPointF point)
{
    // Screen y grows downward, so angles run clockwise from the +x axis, within −180…180.
    return std::atan2(point.y() - center.y(), point.x() - center.x()) * 180 / std::numbers::pi;
}

double StickerLayerView::rotated(double origin, double startAngle, QPointF center, QPointF point)
{
    // Adds the pointer's change of angle rather than its absolute angle, so the sticker does not
    // snap to the pointer's direction when a drag begins.
    return origin + pointerAngle(center, point) - startAngle;
}

void StickerLayerView::paint(QPainter& painter, const CompositionLayout& layout) const
{
    const std::optional<StickerLayer> sticker = layer();
    if (!sticker)
        return;
    const QRectF box = frame(*sticker, layout);
    const QImage& picture = image(*sticker);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // This inner save scopes the rotation, so the ring and handles drawn after the restore stay
    // upright.
    painter.save();
    painter.translate(box.center());
    painter.rotate(sticker->rotation);
    painter.translate(-box.center());
    if (!picture.isNull()) {
        // Fits the image inside the box without distortion, centred: a 200 × 100 image in a 120 ×
        // 120 box is drawn at 120 × 60.
        QSizeF fitted = picture.size().toSizeF().scaled(box.size(), Qt::KeepAspectRatio);
        painter.drawImage(
            QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), picture);
    } else if (!sticker->text.isEmpty()) {
        // Uses the same point size s that frame measured with, falling back to 1 when the frame
        // has no height.
        painter.setFont(emojiFont(box.height() > 0 ? sticker->size * shorterSide(layout) : 1));
        painter.drawText(box, Qt::AlignCenter, sticker->text);
    }
    painter.restore();
    if (isSelected()) {
        painter.setPen(dashedPen(Qt::white, 2, 5, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box);
        const QPointF resize = resizeHandleCenter(box);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::black);
        painter.drawEllipse(resize, resizeHandleDiameter / 2, resizeHandleDiameter / 2);
        rotateHandle(box).paint(painter);
    }
    painter.restore();
}

bool StickerLayerView::hitTest(QPointF point, const CompositionLayout& layout) const
{
    const std::optional<StickerLayer> sticker = layer();
    return sticker && frame(*sticker, layout).contains(point);
}

std::optional<StickerLayerView::Part> StickerLayerView::handleAt(
    QPointF point, const CompositionLayout& layout) const
{
    const std::optional<StickerLayer> sticker = layer();
    if (!sticker || !isSelected())
        return std::nullopt;
    const QRectF box = frame(*sticker, layout);
    // The rotate handle is tested first, so where the two handles overlap it wins.
    if (rotateHandle(box).contains(point))
        return Part::rotate;
    // Accepts points up to 2 points beyond the drawn circle's radius.
    if (QLineF(resizeHandleCenter(box), point).length() <= resizeHandleDiameter / 2 + 2)
        return Part::resize;
    return std::nullopt;
}

bool StickerLayerView::hitsHandle(QPointF point, const CompositionLayout& layout) const
{
    return handleAt(point, layout).has_value();
}

bool StickerLayerView::press(QPointF point, const CompositionLayout& layout)
{
    const std::optional<StickerLayer> sticker = layer();
    // Cleared first so that a rejected press keeps no part from an earlier one.
    m_drag.reset();
    if (!sticker || !m_scene.interactive())
        return false;
    // handleAt finds nothing unless the sticker is selected, so an unselected sticker can only be
    // dragged by its body.
    m_drag = handleAt(point, layout);
    if (!m_drag && hitTest(point, layout))
        m_drag = Part::body;
    if (!m_drag)
        return false;
    // Only a body drag has a start threshold; a handle responds to the first movement.
    m_tracker = DragTracker(point, *m_drag == Part::body ? moveDistance : 0, m_scene.modifiers);
    return true;
}

void StickerLayerView::move(QPointF point, const CompositionLayout& layout)
{
    std::optional<StickerLayer> sticker = layer();
    if (!m_drag || !sticker || !m_tracker.update(point))
        return;
    const QPointF center = LayerScene::toCanvas(sticker->position, layout);
    switch (*m_drag) {
    case Part::resize:
        // The size at the drag's first accepted move is the origin, so all later travel is
        // measured from it.
        if (m_tracker.justStarted())
            m_resizeOrigin = sticker->size;
        sticker->size = resized(m_resizeOrigin, m_tracker.translation().width(), shorterSide(layout));
        break;
    case Part::rotate:
        if (m_tracker.justStarted()) {
            m_rotationOrigin = sticker->rotation;
            m_rotationStartAngle = pointerAngle(center, point);
        }
        sticker->rotation = rotated(m_rotationOrigin, m_rotationStartAngle, center, point);
        break;
    case Part::body: {
        select();
        if (m_tracker.justStarted()) {
            m_dragOrigin = sticker->position;
            // Alt is read only as the drag begins; pressing it later does not leave a copy.
            if (m_tracker.altAtStart())
                rememberDuplicateOrigin();
        }
        const QSizeF canvas = LayerScene::canvasSize(layout);
        // Without area the conversion below would divide by zero, so the layer is not written.
        if (!(canvas.width() > 0) || !(canvas.height() > 0))
            return;
        const QSizeF t = m_tracker.translation();
        // Origin goes to points, travel is added, then back to a fraction: 0.5 on an 800-point
        // width plus 80 points gives 0.6, then clamped.
        sticker->position
            = LayerScene::clampUnit({ (m_dragOrigin.x() * canvas.width() + t.width()) / canvas.width(),
                                        (m_dragOrigin.y() * canvas.height() + t.height()) / canvas.height() },
                0.02, 0.98);
        break;
    }
    }
    write(*sticker);
}

void StickerLayerView::release(QPointF point, const CompositionLayout& layout)
{
    // A final move so the release point counts even if no move event arrived there.
    move(point, layout);
    endPress(m_drag == Part::body, m_tracker.started());
    m_drag.reset();
}

QRectF StickerLayerView::bounds(const CompositionLayout& layout) const
{
    const std::optional<StickerLayer> sticker = layer();
    if (!sticker)
        return {};
    const QRectF box = frame(*sticker, layout);
    // Turned content stays inside the circle around the frame; the handles stick out a little further.
    const double radius = std::hypot(box.width(), box.height()) / 2 + 4;
    QRectF painted(box.center() - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    if (isSelected())
        painted |= box.adjusted(
            -8, -8 - CanvasHandle::diameter, 8 + CanvasHandle::diameter, 8 + resizeHandleDiameter);
    return painted;
}

} // namespace glimplet
