#pragma once

#include "mascot/TuvoMascotStyle.h"

class QPainter;

namespace glimplet {

// The torso of the catalogue outfits without a detailed drawing ("white", "shirt", "tank", "track", "vest",
// "knit"), painted in the figure's 160 × 240 box. Any other id is drawn like "white" in its own colour.
struct MascotGarment {
    TuvoMascotStyle style;
    void paint(QPainter& painter) const;
};

} // namespace glimplet
