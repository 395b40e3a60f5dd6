#pragma once

#include "capture/service/WindowSelectionController.h"

#include <QPointF>
#include <QPointer>
#include <functional>
#include <vector>

namespace glimplet {

class CaptureSelectionPanel;
class EscapeKeyMonitor;
class WindowSelectionView;

// The window picker on the desktop: a CaptureSelectionPanel with a WindowSelectionView on every screen
// that has a display id; the panel under the pointer takes the keyboard. Escape cancels from any window.
class QtWindowSelectionController final : public WindowSelectionController {
public:
    // `pointerLocation` gives the pointer in global points.
    QtWindowSelectionController(
        std::vector<ShareableWindow> windows, std::function<QPointF()> pointerLocation);
    ~QtWindowSelectionController() override;

    // The overlays on screen now, in the order of the screens.
    std::vector<CaptureSelectionPanel*> overlayWindows() const;
    // The panel that was made key.
    CaptureSelectionPanel* keyPanel() const;
    bool hasLocalKeyMonitor() const;
    bool hasGlobalKeyMonitor() const;

protected:
    void showOverlays() override;
    void removeOverlays() override;

private:
    std::function<QPointF()> m_pointerLocation;
    std::vector<QPointer<CaptureSelectionPanel>> m_overlayWindows;
    QPointer<CaptureSelectionPanel> m_keyPanel;
    QPointer<EscapeKeyMonitor> m_keyMonitor;
};

} // namespace glimplet
