/*
 * Implements the recorder's delivery of its result to its completion, at most once.
 */
#include "capture/service/QuickGIFRecorder.h"

#include <utility>

namespace glimplet {

void QuickGIFRecorder::deliver(CaptureResult result)
{
    // The exchange empties the member before the call and nothing touches the recorder afterwards,
    // so the completion may drop the last reference to it.
    if (auto completion = std::exchange(m_completion, {}))
        completion(std::move(result));
}

} // namespace glimplet
