#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// The named backdrop preset of an editor document.
enum class CanvasBackground { sunrise, ocean, graphite, paper };

template <> struct RawValues<CanvasBackground> {
    static constexpr RawCase<CanvasBackground> table[] = {
        { CanvasBackground::sunrise, "Sunrise" },
        { CanvasBackground::ocean, "Ocean" },
        { CanvasBackground::graphite, "Graphite" },
        { CanvasBackground::paper, "Paper" },
    };
};

} // namespace glimplet
