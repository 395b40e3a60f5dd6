/*
 * Lists the backdrop gradient shapes and gives each the capitalised raw text that stored JSON uses
 * for it.
 */
#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// Shape of the backdrop gradient.
enum class GradientKind { linear, radial, angular };

template <> struct RawValues<GradientKind> {
    static constexpr RawCase<GradientKind> table[] = {
        { GradientKind::linear, "Linear" },
        { GradientKind::radial, "Radial" },
        { GradientKind::angular, "Angular" },
    };
};

} // namespace glimplet
