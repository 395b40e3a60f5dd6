/*
 * Cancels every overlay slot except the GIF recorder, each in the way its kind accepts.
 */
#include "capture/service/CaptureOverlaySlots.h"

#include <utility>

namespace glimplet {

void CaptureOverlaySlots::cancelAll()
{
    // The display picker answers "no display" rather than an error, and the scrolling controller
    // is ended through its own cancel().
    if (auto selector = std::exchange(displaySelector, nullptr))
        selector->finish(std::nullopt);
    if (auto selector = std::exchange(windowSelector, nullptr))
        selector->finish(std::unexpected(CaptureError::cancelled()));
    if (auto selector = std::exchange(areaSelector, nullptr))
        selector->finish(std::unexpected(CaptureError::cancelled()));
    if (auto running = std::exchange(countdown, nullptr))
        running->finish(CaptureCountdownController::Result::cancelled);
    if (auto controller = std::exchange(scrolling, nullptr))
        controller->cancel();
}

} // namespace glimplet
