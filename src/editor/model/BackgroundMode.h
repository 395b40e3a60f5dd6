#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// What the canvas draws behind the screenshot. Two raw values differ from the case names: `solid` is
// stored as "Color" and `transparent` as "Clear".
enum class BackgroundMode { wallpaper, gradient, solid, image, transparent };

template <> struct RawValues<BackgroundMode> {
    static constexpr RawCase<BackgroundMode> table[] = {
        { BackgroundMode::wallpaper, "Wallpaper" },
        { BackgroundMode::gradient, "Gradient" },
        { BackgroundMode::solid, "Color" },
        { BackgroundMode::image, "Image" },
        { BackgroundMode::transparent, "Clear" },
    };
};

} // namespace glimplet
