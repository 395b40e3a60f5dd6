#pragma once

#include "mascot/TuvoMascotStyle.h"

class QPainter;

namespace glimplet {

// The badges pinned on the shirt: a round text badge, a symbol tile and, while the shirt carries no text,
// a small "GOOD VIBES" capsule. Painted in the figure's 160 × 240 box.
struct MascotBadges {
    TuvoMascotStyle style;

    // "blue" gives blue; anything else, or nothing, gold.
    static QColor badgeColor(const std::optional<QString>& name);

    void paint(QPainter& painter) const;
};

} // namespace glimplet
