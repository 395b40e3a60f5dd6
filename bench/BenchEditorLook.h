#pragma once

#include "editor/model/EditorDocument.h"

namespace glimplet::bench {

// The look most edited captures have: a two-stop gradient backdrop and the screenshot's shadow.
inline void applyGradientAndShadow(EditorDocument& document)
{
    document.setBackgroundMode(BackgroundMode::gradient);
    document.setBackgroundGradientStops(
        { { {}, { 0.98, 0.75, 0.25, 1 }, 0 }, { {}, { 0.47, 0.32, 0.84, 1 }, 1 } });
    ScreenshotShadow shadow;
    shadow.isEnabled = true;
    document.setShadow(shadow);
}

} // namespace glimplet::bench
