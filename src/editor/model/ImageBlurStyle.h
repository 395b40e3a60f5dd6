#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// How the screenshot's blur is spread: evenly, outward from a sharp circle, or around a sharp band.
enum class ImageBlurStyle { uniform, radial, tilt };

template <> struct RawValues<ImageBlurStyle> {
    static constexpr RawCase<ImageBlurStyle> table[] = {
        { ImageBlurStyle::uniform, "Uniform" },
        { ImageBlurStyle::radial, "Radial" },
        { ImageBlurStyle::tilt, "Tilt" },
    };
};

} // namespace glimplet
