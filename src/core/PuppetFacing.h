/*
 * Declares the four ways a mascot figure can face, each paired with its raw string name.
 */
#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// The way a mascot figure faces.
enum class PuppetFacing { front, left, right, back };

template <> struct RawValues<PuppetFacing> {
    static constexpr RawCase<PuppetFacing> table[] = {
        { PuppetFacing::front, "Front" },
        { PuppetFacing::left, "Left" },
        { PuppetFacing::right, "Right" },
        { PuppetFacing::back, "Back" },
    };
};

} // namespace glimplet
