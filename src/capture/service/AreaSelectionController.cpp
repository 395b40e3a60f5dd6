/*
 * Stores the completion and lets the subclass show the panels; finish() hands the answer over
 * once.
 */
#include "capture/service/AreaSelectionController.h"

#include <utility>

namespace glimplet {

void AreaSelectionController::begin(const QString& instruction, bool allowExactSize, bool allowPrecision,
    bool confirmPrecisionSelection, bool startsRecording, Completion completion)
{
    m_completion = std::move(completion);
    showPanels({ instruction, allowExactSize, allowPrecision, confirmPrecisionSelection, startsRecording });
}

void AreaSelectionController::finish(Result result)
{
    if (!m_completion)
        return;
    // Emptying the slot before removing the panels turns any finish set off by the removal or by
    // the completion into a no-op, and isPending turns false.
    auto completion = std::exchange(m_completion, {});
    removePanels();
    completion(std::move(result));
}

} // namespace glimplet
