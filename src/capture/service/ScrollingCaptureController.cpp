/*
 * Empties the completion before calling it, so only the first result gets delivered.
 */
#include "capture/service/ScrollingCaptureController.h"

#include <utility>

namespace glimplet {

void ScrollingCaptureController::deliver(CaptureResult result)
{
    if (auto completion = std::exchange(m_completion, {}))
        completion(std::move(result));
}

} // namespace glimplet
