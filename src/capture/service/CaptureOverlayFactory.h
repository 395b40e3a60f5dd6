#pragma once

#include "capture/service/AreaSelectionController.h"
#include "capture/service/CaptureCountdownController.h"
#include "capture/service/CaptureResult.h"
#include "capture/service/DisplaySelectionController.h"
#include "capture/service/QuickGIFRecorder.h"
#include "capture/service/RepeatedCaptureControls.h"
#include "capture/service/ScrollingCaptureController.h"
#include "capture/service/WindowSelectionController.h"

#include <memory>
#include <vector>

namespace glimplet {

// Makes the overlays and recorders that the capture flows show, so the service never names a concrete
// one: the application passes the real ones, tests pass fakes they can drive.
class CaptureOverlayFactory {
public:
    virtual ~CaptureOverlayFactory() = default;

    virtual std::shared_ptr<AreaSelectionController> makeAreaSelector() = 0;
    virtual std::shared_ptr<WindowSelectionController> makeWindowSelector(
        std::vector<ShareableWindow> windows)
        = 0;
    virtual std::shared_ptr<DisplaySelectionController> makeDisplaySelector() = 0;
    virtual std::shared_ptr<CaptureCountdownController> makeCountdown() = 0;
    virtual std::shared_ptr<ScrollingCaptureController> makeScrollingController() = 0;
    virtual std::shared_ptr<QuickGIFRecorder> makeGIFRecorder(
        QString destination, CaptureCompletion completion)
        = 0;
    virtual std::shared_ptr<RepeatedCaptureControls> makeRepeatedControls(
        std::shared_ptr<RepeatedCaptureModel> model)
        = 0;
};

} // namespace glimplet
