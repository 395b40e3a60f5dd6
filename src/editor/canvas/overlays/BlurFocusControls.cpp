/*
 * Draws and drags the focus handles of a radial or tilt image blur. appliesTo decides whether the
 * overlay is wanted; handles rebuilds the handle list from the current adjustments and image frame
 * each time it is asked. press records the handle under the pointer, the start point and the focus
 * centre, move waits for minimumDrag of travel and then writes new adjustments to the document on
 * every call, and release runs a final move and clears the drag. The centre is fixed at press, so
 * rotating and resizing measure from where the focus was then.
 */
#include "editor/canvas/overlays/BlurFocusControls.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/canvas/render/ImageBlurMask.h"
#include "editor/model/EditorDocument.h"

#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace glimplet {

namespace {

const QColor handleBlue(0, 122, 255);

QPointF focusCenter(const ImageAdjustments& adjustments, const QRectF& frame)
{
    // The centre is stored as fractions of the image frame, with the mask's default when unset.
    const QPointF unit = adjustments.blurCenter.value_or(ImageBlurMask::defaultCenter);
    return { frame.left() + unit.x() * frame.width(), frame.top() + unit.y() * frame.height() };
}

} // namespace

BlurFocusControls::BlurFocusControls(EditorDocument& document)
    : m_document(document)
{ }

bool BlurFocusControls::appliesTo(const EditorDocument& document)
{
    const ImageAdjustments adjustments = document.imageAdjustments();
    const std::optional<ImageBlurStyle> style = adjustments.blurStyle;
    // Only when the image is selected, blur is positive and the style is radial or tilt.
    return document.selection() == EditorSelection::image() && adjustments.blur > 0
        && (style == ImageBlurStyle::radial || style == ImageBlurStyle::tilt);
}

QList<CanvasHandle> BlurFocusControls::handles(const ImageAdjustments& adjustments, const QRectF& imageFrame)
{
    const QPointF c = focusCenter(adjustments, imageFrame);
    const double r = ImageBlurMask::focusRadius(adjustments, imageFrame.size());
    QList<CanvasHandle> made;
    // Tilt gets a rotate handle straight above the centre, rotateHandleDistance past the focus
    // radius.
    if (adjustments.blurStyle != ImageBlurStyle::radial)
        made.append({ c - QPointF(0, r + rotateHandleDistance), QStringLiteral("Rotate tilt blur"),
            handleBlue, CanvasHandle::Glyph::rotate });
    made.append({ c, QStringLiteral("Move blur focus"), handleBlue, CanvasHandle::Glyph::move });
    made.append(
        { c + QPointF(r, 0), QStringLiteral("Resize blur focus"), handleBlue, CanvasHandle::Glyph::resize });
    return made;
}

ImageAdjustments BlurFocusControls::rotated(ImageAdjustments adjustments, QPointF center, QPointF point)
{
    // Straight above the centre is 0, to the right 90; deliberately not normalised (−90 up to 270).
    adjustments.blurAngle
        = std::atan2(point.y() - center.y(), point.x() - center.x()) * 180 / std::numbers::pi + 90;
    return adjustments;
}

ImageAdjustments BlurFocusControls::moved(
    ImageAdjustments adjustments, const QRectF& imageFrame, QPointF point)
{
    // A frame without area would give a centre that is not a number, which no project can store.
    if (!(imageFrame.width() > 0) || !(imageFrame.height() > 0))
        return adjustments;
    // Frame left 100, width 400, pointer x 300 gives 0.5; points outside the image are clamped to
    // its edge.
    adjustments.blurCenter
        = QPointF(std::clamp((point.x() - imageFrame.left()) / imageFrame.width(), 0.0, 1.0),
            std::clamp((point.y() - imageFrame.top()) / imageFrame.height(), 0.0, 1.0));
    return adjustments;
}

ImageAdjustments BlurFocusControls::resized(
    ImageAdjustments adjustments, const QRectF& imageFrame, QPointF center, QPointF point)
{
    const double m = std::min(imageFrame.width(), imageFrame.height());
    if (!(m > 0))
        return adjustments;
    // Focus is the diameter over the shorter side: a pointer 150 points away in a 400 × 300 frame
    // gives 1.0, then clamped.
    adjustments.blurFocus = std::clamp(2 * QLineF(center, point).length() / m, minimumFocus, maximumFocus);
    return adjustments;
}

void BlurFocusControls::paint(QPainter& painter, const CompositionLayout& layout) const
{
    const ImageAdjustments adjustments = m_document.imageAdjustments();
    const QRectF& frame = layout.imageFrame;
    const QPointF c = focusCenter(adjustments, frame);
    const double r = ImageBlurMask::focusRadius(adjustments, frame.size());
    painter.save();
    // Clipped to the image, matching handleAt, which ignores points outside it.
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(255, 255, 255, 204), 1.5);
    // Qt measures dashes in pen widths, so these give 5-point dashes with 4-point gaps at width
    // 1.5.
    pen.setDashPattern({ 5 / 1.5, 4 / 1.5 }); // in pen widths
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (adjustments.blurStyle == ImageBlurStyle::radial) {
        painter.drawEllipse(c, r, r);
    } else {
        painter.save();
        painter.translate(c);
        painter.rotate(adjustments.blurAngle.value_or(0));
        // The tilt band spans the frame's width and 2r in height, turned about the centre.
        painter.drawRect(QRectF(-frame.width() / 2, -r, frame.width(), 2 * r));
        painter.restore();
    }
    for (const CanvasHandle& handle : handles(adjustments, frame))
        handle.paint(painter);
    painter.restore();
}

std::optional<CanvasHandle::Glyph> BlurFocusControls::handleAt(QPointF point, const QRectF& imageFrame) const
{
    if (!imageFrame.contains(point))
        return std::nullopt; // what shows of the handles is cut off at the screenshot's edge
    const QList<CanvasHandle> shown = handles(m_document.imageAdjustments(), imageFrame);
    // Tested in reverse of drawing order, so the handle painted on top wins where they overlap.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (it->contains(point))
            return it->glyph;
    }
    return std::nullopt;
}

bool BlurFocusControls::hitTest(QPointF point, const CompositionLayout& layout) const
{
    return handleAt(point, layout.imageFrame).has_value();
}

bool BlurFocusControls::press(QPointF point, const CompositionLayout& layout)
{
    m_dragged = handleAt(point, layout.imageFrame);
    m_start = point;
    // Captured once here; later moves of the centre handle do not change the centre that rotate
    // and resize use in this drag.
    m_center = focusCenter(m_document.imageAdjustments(), layout.imageFrame);
    m_moving = false;
    return m_dragged.has_value();
}

void BlurFocusControls::move(QPointF point, const CompositionLayout& layout)
{
    if (!m_dragged)
        return;
    // The threshold applies only until the first accepted move; after that every move updates the
    // document.
    if (!m_moving && QLineF(m_start, point).length() < minimumDrag)
        return;
    m_moving = true;
    const ImageAdjustments now = m_document.imageAdjustments();
    switch (*m_dragged) {
    case CanvasHandle::Glyph::rotate:
        m_document.setImageAdjustments(rotated(now, m_center, point));
        break;
    case CanvasHandle::Glyph::move:
        m_document.setImageAdjustments(moved(now, layout.imageFrame, point));
        break;
    case CanvasHandle::Glyph::resize:
        m_document.setImageAdjustments(resized(now, layout.imageFrame, m_center, point));
        break;
    }
}

void BlurFocusControls::release(QPointF point, const CompositionLayout& layout)
{
    move(point, layout);
    // Cleared so a later move without a new press does nothing.
    m_dragged.reset();
    m_moving = false;
}

} // namespace glimplet
