#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// Build of the mascot figure; scales the body horizontally.
enum class TuvoBodyBuild { slim, balanced, curvy, broad, athletic };

template <> struct RawValues<TuvoBodyBuild> {
    static constexpr RawCase<TuvoBodyBuild> table[] = {
        { TuvoBodyBuild::slim, "slim" },
        { TuvoBodyBuild::balanced, "balanced" },
        { TuvoBodyBuild::curvy, "curvy" },
        { TuvoBodyBuild::broad, "broad" },
        { TuvoBodyBuild::athletic, "athletic" },
    };
};

} // namespace glimplet
