/*
 * Stores the completion and shows the overlays; finish takes the completion out first, so a second
 * finish finds none.
 */
#include "capture/service/WindowSelectionController.h"

#include <utility>

namespace glimplet {

void WindowSelectionController::present(Completion completion)
{
    m_completion = std::move(completion);
    showOverlays();
}

void WindowSelectionController::finish(Result result)
{
    if (!m_completion)
        return;
    auto completion = std::exchange(m_completion, {});
    removeOverlays();
    completion(std::move(result));
}

} // namespace glimplet
