#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// Chest shape of the mascot figure; scales the body horizontally.
enum class TuvoChestProfile { subtle, balanced, full };

template <> struct RawValues<TuvoChestProfile> {
    static constexpr RawCase<TuvoChestProfile> table[] = {
        { TuvoChestProfile::subtle, "subtle" },
        { TuvoChestProfile::balanced, "balanced" },
        { TuvoChestProfile::full, "full" },
    };
};

} // namespace glimplet
