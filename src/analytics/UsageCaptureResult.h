/*
 * Gives each capture outcome the raw text that makeEventPayload capitalises into the event name,
 * so that cancelled is sent as "Capture Cancelled".
 */
#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// How far a capture got.
enum class UsageCaptureResult { started, completed, cancelled, failed };

template <> struct RawValues<UsageCaptureResult> {
    static constexpr RawCase<UsageCaptureResult> table[] = {
        { UsageCaptureResult::started, "started" },
        { UsageCaptureResult::completed, "completed" },
        { UsageCaptureResult::cancelled, "cancelled" },
        { UsageCaptureResult::failed, "failed" },
    };
};

} // namespace glimplet
