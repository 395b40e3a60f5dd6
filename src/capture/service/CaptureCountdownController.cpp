/*
 * Keeps the completion while the subclass runs the countdown, and calls it once.
 */
#include "capture/service/CaptureCountdownController.h"

#include <utility>

namespace glimplet {

void CaptureCountdownController::start(int seconds, Completion completion)
{
    m_completion = std::move(completion);
    showCountdown(seconds);
}

void CaptureCountdownController::finish(Result result)
{
    if (!m_completion)
        return;
    // Cleared first, so a repeated finish during removal does nothing.
    auto completion = std::exchange(m_completion, {});
    removeCountdown();
    completion(result);
}

} // namespace glimplet
