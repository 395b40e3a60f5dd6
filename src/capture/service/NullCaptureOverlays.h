#pragma once

#include "capture/service/CaptureOverlayFactory.h"

namespace glimplet {

// The overlays of a program that has none to show (no screens, or none given yet): every selector answers
// at once as if it had found no screen to cover, the countdown runs out at once, and the recorders fail.
// A repeated-capture session without a panel ends as soon as it opens. Nothing waits forever.
class NullCaptureOverlays final : public CaptureOverlayFactory {
public:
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
};

} // namespace glimplet
