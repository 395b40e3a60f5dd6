#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// How the inside of a shape is filled: its colour, or the image beneath it blurred.
enum class ShapeFill { color, blur };

template <> struct RawValues<ShapeFill> {
    static constexpr RawCase<ShapeFill> table[] = {
        { ShapeFill::color, "Color" },
        { ShapeFill::blur, "Blur" },
    };
};

} // namespace glimplet
