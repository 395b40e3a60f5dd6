#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// Decoration at one end of an arrow layer.
enum class LineEndStyle { line, arrow, dot };

template <> struct RawValues<LineEndStyle> {
    static constexpr RawCase<LineEndStyle> table[] = {
        { LineEndStyle::line, "Line" },
        { LineEndStyle::arrow, "Arrow" },
        { LineEndStyle::dot, "Dot" },
    };
};

} // namespace glimplet
