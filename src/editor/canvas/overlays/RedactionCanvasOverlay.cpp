/*
 * Shows redaction covers on the canvas and lets the user toggle them or draw new ones. controls
 * maps each region whose category is switched on to a canvas rectangle and keeps its index into
 * the full region list; paint outlines them, and controlAt searches them top first. A press on the
 * image frame or on a control starts a gesture. A move past minimumDrag turns it into a drag
 * rectangle, which release appends as a new enabled manual region if it is large enough; a click
 * on a control flips that region's enabled flag instead. Any change clears the reviewed flag
 * before the settings are written back.
 */
#include "editor/canvas/overlays/RedactionCanvasOverlay.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/RedactionCoverRects.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

namespace glimplet {

namespace {

const QColor enabledOutline(0, 255, 255);
const QColor disabledOutline(255, 149, 0);

// A 1-point outline inside the rectangle's edge.
void outline(QPainter& painter, const QRectF& rect, const QPen& pen)
{
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Antialiasing is off and the rectangle is inset by half a point, so the centred 1-point pen
    // lands on whole pixels inside the rectangle.
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

RedactionCanvasOverlay::RedactionCanvasOverlay(EditorDocument& document)
    : m_document(document)
{ }

QList<RedactionCanvasOverlay::Control> RedactionCanvasOverlay::controls(const CompositionLayout& layout) const
{
    const RedactionSettings settings = m_document.redaction();
    QList<Control> shown;
    // The index i, not the position in the shown list, is stored, so a click maps back to the
    // right region even when regions of hidden categories are skipped.
    for (int i = 0; i < settings.regions.size(); ++i) {
        const RedactionRegion& region = settings.regions[i];
        if (!settings.switchesOn(region.category))
            continue;
        // Regions for which canvasCoverRect gives no rectangle under the current crop and frame
        // are not shown or clickable.
        const std::optional<QRectF> rect = canvasCoverRect(region.rect, layout.cropRect, layout.imageFrame);
        if (!rect)
            continue;
        shown.append({ i, *rect, region.enabled,
            region.enabled ? QStringLiteral("Disable redaction cover")
                           : QStringLiteral("Enable redaction cover") });
    }
    return shown;
}

std::optional<QRectF> RedactionCanvasOverlay::dragPreview(const CompositionLayout& layout) const
{
    if (!m_drag)
        return std::nullopt;
    // The preview is clipped to the image frame, so nothing is drawn for the part of a drag
    // outside the screenshot.
    const QRectF visible = m_drag->intersected(layout.imageFrame);
    if (visible.isEmpty())
        return std::nullopt;
    return visible;
}

void RedactionCanvasOverlay::paint(QPainter& painter, const CompositionLayout& layout) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Control& control : controls(layout)) {
        QPen pen(control.enabled ? enabledOutline : disabledOutline, 1);
        pen.setMiterLimit(10);
        if (!control.enabled)
            pen.setDashPattern({ 4, 3 });
        outline(painter, control.rect, pen);
    }
    if (const std::optional<QRectF> preview = dragPreview(layout)) {
        painter.fillRect(*preview, QColor(0, 0, 0, 178));
        QPen pen(enabledOutline, 1);
        pen.setMiterLimit(10);
        outline(painter, *preview, pen);
    }
    painter.restore();
}

std::optional<int> RedactionCanvasOverlay::controlAt(QPointF point, const CompositionLayout& layout) const
{
    const QList<Control> shown = controls(layout);
    // The last drawn is on top.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (it->rect.contains(point))
            return it->region;
    }
    return std::nullopt;
}

bool RedactionCanvasOverlay::hitTest(QPointF point, const CompositionLayout& layout) const
{
    // A control that reaches past the image frame still takes presses.
    return layout.imageFrame.contains(point) || controlAt(point, layout).has_value();
}

bool RedactionCanvasOverlay::press(QPointF point, const CompositionLayout& layout)
{
    if (!hitTest(point, layout))
        return false;
    m_start = point;
    m_pressedControl = controlAt(point, layout);
    m_drag.reset();
    return true;
}

void RedactionCanvasOverlay::move(QPointF point, const CompositionLayout& layout)
{
    if (!m_start || QLineF(*m_start, point).length() < minimumDrag)
        return;
    // Once past minimumDrag, release toggles nothing, even if the pointer returns to the control.
    m_pressedControl.reset(); // a drag, not a click
    // A drag that starts outside the image frame, on the overhanging part of a control, makes no
    // rectangle.
    if (!layout.imageFrame.contains(*m_start))
        return;
    // Normalizing gives a positive size when the drag goes up or left.
    m_drag = QRectF(*m_start, point).normalized();
}

void RedactionCanvasOverlay::release(QPointF point, const CompositionLayout& layout)
{
    // The release point gets one last move, so a drag that first crosses the threshold on release
    // still counts.
    move(point, layout);
    RedactionSettings settings = m_document.redaction();
    bool changed = false;
    // Both sides must reach minimumDrag, so a thin stroke adds nothing. If normalizedCoverRect
    // gives no unit rectangle, nothing is added either.
    if (m_drag && m_drag->width() >= minimumDrag && m_drag->height() >= minimumDrag) {
        if (const std::optional<QRectF> unit
            = normalizedCoverRect(*m_drag, layout.cropRect, layout.imageFrame)) {
            RedactionRegion region;
            region.rect = *unit;
            region.category = RedactionCategory::manual;
            region.enabled = true;
            settings.regions.append(region);
            changed = true;
        }
    } else if (m_pressedControl && *m_pressedControl < settings.regions.size()) {
        RedactionRegion& region = settings.regions[*m_pressedControl];
        region.enabled = !region.enabled;
        changed = true;
    }
    if (changed) {
        // Any added or toggled cover clears the reviewed flag.
        settings.reviewed = false;
        m_document.setRedaction(settings);
    }
    m_start.reset();
    m_pressedControl.reset();
    m_drag.reset();
}

} // namespace glimplet
