#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// A plain coloured shadow under the screenshot, or a glow in gradient colours.
enum class ShadowStyle { solid, gradient };

template <> struct RawValues<ShadowStyle> {
    static constexpr RawCase<ShadowStyle> table[] = {
        { ShadowStyle::solid, "Solid" },
        { ShadowStyle::gradient, "Gradient" },
    };
};

} // namespace glimplet
