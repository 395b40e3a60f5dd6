#pragma once

#include "capture/service/AreaSelectionController.h"
#include "capture/service/CaptureCountdownController.h"
#include "capture/service/DisplaySelectionController.h"
#include "capture/service/QuickGIFRecorder.h"
#include "capture/service/ScrollingCaptureController.h"
#include "capture/service/WindowSelectionController.h"

#include <memory>

namespace glimplet {

// The overlays a capture service has on the screen, at most one of each kind. A flow puts the overlay it
// makes into its slot and takes it out when the overlay answers; a late answer from a replaced overlay
// leaves the newer one in place.
struct CaptureOverlaySlots {
    std::shared_ptr<WindowSelectionController> windowSelector;
    std::shared_ptr<DisplaySelectionController> displaySelector;
    std::shared_ptr<AreaSelectionController> areaSelector;
    std::shared_ptr<CaptureCountdownController> countdown;
    std::shared_ptr<ScrollingCaptureController> scrolling;
    // The running quick-GIF recording; it is stopped, never cancelled.
    std::shared_ptr<QuickGIFRecorder> gifRecorder;

    // Empties `slot` when it still holds `expected`.
    template <typename T> static void clearIfSame(std::shared_ptr<T>& slot, const std::weak_ptr<T>& expected)
    {
        if (slot && slot == expected.lock())
            slot.reset();
    }

    // Ends the pickers, the countdown and the scrolling capture, each told it was cancelled. Each slot is
    // emptied before its overlay is ended, so whatever the ending sets off finds it empty.
    void cancelAll();
};

} // namespace glimplet
