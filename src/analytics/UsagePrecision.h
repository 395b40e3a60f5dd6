/*
 * Pairs each area-selector precision aid with the snake_case text sent as precision_action in a
 * "Capture Precision Used" event.
 */
#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// A precision aid of the area selector.
enum class UsagePrecision { magnifier, smartSnap, nudge, acceptSnap };

template <> struct RawValues<UsagePrecision> {
    static constexpr RawCase<UsagePrecision> table[] = {
        { UsagePrecision::magnifier, "magnifier" },
        { UsagePrecision::smartSnap, "smart_snap" },
        { UsagePrecision::nudge, "nudge" },
        { UsagePrecision::acceptSnap, "accept_snap" },
    };
};

} // namespace glimplet
