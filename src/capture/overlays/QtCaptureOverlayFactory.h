#pragma once

#include "capture/service/CaptureEnvironment.h"
#include "capture/service/CaptureOverlayFactory.h"
#include "capture/service/NullCaptureOverlays.h"

#include <QPointF>
#include <functional>

namespace glimplet {

// The overlays the application shows on the desktop: the pickers, the countdown and the repeated-capture
// panel as widgets on the screens Qt knows. They reach the pointer, the timer, the screens, the analytics
// and the alerts through the capture environment it is given.
class QtCaptureOverlayFactory final : public CaptureOverlayFactory {
public:
    explicit QtCaptureOverlayFactory(CaptureEnvironment environment);

    std::shared_ptr<AreaSelectionController> makeAreaSelector() override;
    std::shared_ptr<WindowSelectionController> makeWindowSelector(
        std::vector<ShareableWindow> windows) override;
    std::shared_ptr<DisplaySelectionController> makeDisplaySelector() override;
    std::shared_ptr<CaptureCountdownController> makeCountdown() override;
    std::shared_ptr<ScrollingCaptureController> makeScrollingController() override;
    std::shared_ptr<QuickGIFRecorder> makeGIFRecorder(
        QString destination, CaptureCompletion completion) override;
    std::shared_ptr<RepeatedCaptureControls> makeRepeatedControls(
        std::shared_ptr<RepeatedCaptureModel> model) override;

private:
    std::function<QPointF()> pointerLocation() const;

    CaptureEnvironment m_environment;
    // Stands in for the overlays that are not drawn yet.
    NullCaptureOverlays m_missing;
};

} // namespace glimplet
