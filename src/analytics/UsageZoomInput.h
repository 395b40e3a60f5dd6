#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// How the editor's zoom was changed.
enum class UsageZoomInput { keyboard, controls, pinch };

template <> struct RawValues<UsageZoomInput> {
    static constexpr RawCase<UsageZoomInput> table[] = {
        { UsageZoomInput::keyboard, "keyboard" },
        { UsageZoomInput::controls, "controls" },
        { UsageZoomInput::pinch, "pinch" },
    };
};

} // namespace glimplet
