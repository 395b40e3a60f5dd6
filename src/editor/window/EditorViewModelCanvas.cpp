// The canvas column's operations of the editor view model: zoom and placement results.
#include "analytics/UsageEvent.h"
#include "analytics/UsageRecorder.h"
#include "editor/model/EditorDocument.h"
#include "editor/window/CanvasZoom.h"
#include "editor/window/EditorViewModel.h"

#include <chrono>

namespace glimplet {

// Whether the crop is the current selection is passed along, so the size can change when the
// selection enters or leaves crop and must be read again afterwards.
QSizeF EditorViewModel::canvasSize() const
{
    return CanvasZoom::canvasSize(m_imageSize, m_document.cropRect(), m_document.padding(),
        m_document.selection() == EditorSelection::crop());
}

// Before the source raster loads, the point height stands in for the pixel height. For example, an
// 800-point screenshot gives 800, and a 1600-pixel raster gives 1600 once loaded.
double EditorViewModel::nativeScale(double displayScale) const
{
    // Until the full-resolution raster is in, the screenshot is as many pixels high as points.
    const double pixelHeight
        = m_state.sourceRaster ? double(m_state.sourceRaster->image.height()) : m_imageSize.height();
    return CanvasZoom::nativeScale(m_imageSize, m_document.cropRect(),
        m_document.selection() == EditorSelection::crop(), pixelHeight, displayScale);
}

std::optional<double> EditorViewModel::cropAspectRatio() const
{
    return CanvasZoom::cropAspectRatio(m_state.cropAspect, m_imageSize);
}

// An absent zoom means fit to the window. A pinch report waits 350 ms, and every changed zoom
// cancels the pending one, so a whole pinch records only its last value. For example, 1.5 is
// recorded as 150 percent, and fit is recorded with no percent.
void EditorViewModel::setViewportZoom(std::optional<double> zoom, UsageZoomInput input)
{
    // An unchanged zoom returns before the cancel, so a pending pinch report still fires.
    if (zoom == m_state.viewportZoom)
        return;
    m_state.pinchAnalyticsTask.cancel();
    TimerHandle report;
    if (m_services.analytics.isEnabled()) {
        const std::optional<double> percent = zoom ? std::optional(*zoom * 100) : std::nullopt;
        const UsageEvent event = UsageEvent::zoom(input, percent);
        if (input == UsageZoomInput::pinch) {
            report = m_services.timer.schedule(
                std::chrono::milliseconds(350), this, [this, event] { m_services.analytics.record(event); });
        } else {
            m_services.analytics.record(event);
        }
    }
    // The handle is kept in state so the next change can cancel it. With analytics off, it stays
    // an empty handle.
    update([&](EditorViewState& state) {
        state.viewportZoom = zoom;
        state.pinchAnalyticsTask = report;
    });
}

void EditorViewModel::stepZoom(int direction, UsageZoomInput input)
{
    // The fitted zoom goes along because an absent viewport zoom means the canvas is at its fitted
    // size.
    setViewportZoom(CanvasZoom::step(m_state.viewportZoom, m_state.fittedZoom, direction), input);
}

void EditorViewModel::updateFittedZoom(double fit)
{
    // Skips the state update when the fitted zoom has not changed.
    if (fit == m_state.fittedZoom)
        return;
    update([fit](EditorViewState& state) { state.fittedZoom = fit; });
}

void EditorViewModel::updatePlacementAnchor(QPointF anchor)
{
    // addText places its new text at this anchor.
    update([anchor](EditorViewState& state) { state.lastPlacementAnchor = anchor; });
}

void EditorViewModel::handlePlacementFinished(const EditorSelection& selection)
{
    // Remembered so that endPlacement can select it again when the placement tool is put away.
    update([&](EditorViewState& state) { state.lastPlacedSelection = selection; });
    m_document.setSelection(selection);
}

void EditorViewModel::handleExistingElementSelected(const EditorSelection& selection)
{
    // Picking an element on the canvas also leaves placement mode and closes the sticker tray.
    update([&](EditorViewState& state) {
        state.showingStickers = false;
        state.placementTool.reset();
        state.lastPlacedSelection = selection;
    });
    m_document.setSelection(selection);
}

} // namespace glimplet
