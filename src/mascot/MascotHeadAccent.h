#pragma once

#include <QString>
#include <optional>

class QPainter;

namespace glimplet {

// A small symbol above or beside the figure's head: "idea", "sparkles", "heart", "crown", "halo" or
// "cupid"; anything else, "none" included, draws nothing. Painted in the figure's 160 × 240 box.
struct MascotHeadAccent {
    std::optional<QString> accent;
    void paint(QPainter& painter) const;
};

} // namespace glimplet
