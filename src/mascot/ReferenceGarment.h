#pragma once

#include "mascot/TuvoMascotStyle.h"

class QPainter;

namespace glimplet {

// The torso of the detailed outfits: one shared silhouette shaped by the outfit's class (cropped, dress,
// jacket, open front, sleeved), the outfit's details clipped to it, and a hem stitch. Painted in the
// figure's box coordinates on a 160 × 320 surface, so a dress hangs below the 240-point box.
struct ReferenceGarment {
    TuvoMascotStyle style;
    void paint(QPainter& painter) const;
};

} // namespace glimplet
