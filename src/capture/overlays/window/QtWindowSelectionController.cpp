/*
 * Shows one window-picker overlay per screen that has a display ID, and routes a selection, a
 * cancel or Escape to finish(). showOverlays() first clears any earlier overlays. It then builds a
 * panel and WindowSelectionView for each screen, with candidates taken from the shareable windows
 * and that screen's bounds. The panel under the pointer is made key, or the first one.
 * removeOverlays() undoes all of it and runs from the destructor, so no callback capturing this
 * outlives the controller.
 */
#include "capture/overlays/window/QtWindowSelectionController.h"

#include "capture/overlays/CaptureSelectionPanel.h"
#include "capture/overlays/window/WindowSelectionView.h"
#include "platform/geometry/Flip.h"
#include "platform/x11/DisplayRegistry.h"
#include "platform/x11/EscapeKeyMonitor.h"

#include <QGuiApplication>
#include <QScreen>
#include <memory>

namespace glimplet {

QtWindowSelectionController::QtWindowSelectionController(
    std::vector<ShareableWindow> windows, std::function<QPointF()> pointerLocation)
    : WindowSelectionController(std::move(windows))
    , m_pointerLocation(std::move(pointerLocation))
{ }

QtWindowSelectionController::~QtWindowSelectionController()
{
    removeOverlays();
}

std::vector<CaptureSelectionPanel*> QtWindowSelectionController::overlayWindows() const
{
    std::vector<CaptureSelectionPanel*> panels;
    // Entries that have become null are skipped, so callers get only live panels.
    for (const auto& panel : m_overlayWindows) {
        if (panel)
            panels.push_back(panel);
    }
    return panels;
}

CaptureSelectionPanel* QtWindowSelectionController::keyPanel() const
{
    return m_keyPanel;
}

bool QtWindowSelectionController::hasLocalKeyMonitor() const
{
    return m_keyMonitor && m_keyMonitor->hasLocalMonitor();
}

bool QtWindowSelectionController::hasGlobalKeyMonitor() const
{
    return m_keyMonitor && m_keyMonitor->hasGlobalMonitor();
}

void QtWindowSelectionController::showOverlays()
{
    removeOverlays();
    // With no pointer source, the origin is used instead.
    const QPointF pointer = m_pointerLocation ? m_pointerLocation() : QPointF();
    CaptureSelectionPanel* keyCandidate = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (!DisplayRegistry::displayID(screen))
            continue;
        const QRectF bounds = screen->geometry();
        auto* panel = new CaptureSelectionPanel(screen);
        auto* view = new WindowSelectionView;
        view->setCandidates(WindowSelectionView::candidatesFor(shareableWindows(), bounds));
        // removeOverlays() takes these back before the controller goes, so `this` is never left dangling.
        view->setOnSelection([this](const ShareableWindow& window) { finish(window); });
        view->setOnCancel([this] { finish(std::unexpected(CaptureError::cancelled())); });
        panel->setContentView(view);
        m_overlayWindows.emplace_back(panel);
        panel->show();
        panel->raise();
        if (Flip::pointerInRect(pointer, bounds, true))
            keyCandidate = panel;
    }
    // No screen qualified: the picker ends with an error rather than waiting with nothing shown.
    if (m_overlayWindows.empty()) {
        finish(std::unexpected(
            CaptureError::failed(QStringLiteral("Glimplet could not show the window selector."))));
        return;
    }
    // Falls back to the first overlay when the pointer is over none of the screens.
    m_keyPanel = keyCandidate ? keyCandidate : m_overlayWindows.front().data();
    m_keyPanel->makeKeyAndFront();
    // Escape ends the picker the same way as a view's own cancel; the monitor is created last,
    // once overlays are up.
    m_keyMonitor = new EscapeKeyMonitor([this] { finish(std::unexpected(CaptureError::cancelled())); });
}

void QtWindowSelectionController::removeOverlays()
{
    if (m_keyMonitor) {
        m_keyMonitor->stop();
        m_keyMonitor->deleteLater();
        m_keyMonitor = nullptr;
    }
    // Later, not now: the click or key that ends the picker is still being handled by one of the views.
    for (auto& panel : std::exchange(m_overlayWindows, {})) {
        if (!panel)
            continue;
        if (auto* view = qobject_cast<WindowSelectionView*>(panel->contentView())) {
            // Clearing the callbacks stops a view event still handled before deleteLater runs from
            // calling back into the controller.
            view->setOnSelection(nullptr);
            view->setOnCancel(nullptr);
        }
        panel->hide();
        panel->deleteLater();
    }
    m_keyPanel = nullptr;
}

} // namespace glimplet
