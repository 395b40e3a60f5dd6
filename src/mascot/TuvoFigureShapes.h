#pragma once

#include <QPainterPath>
#include <QString>

namespace glimplet {

// The fixed shapes that cut the figure's resource images. Their paths are in the figure's 160 × 240 box
// (origin top-left, y down) whatever rectangle they are drawn into.

// The collar opening removed from a torso image; the overshirt's own collar needs none.
struct TuvoCollarOpening {
    QString outfit;
    QPainterPath path() const;
};

// The Tuvo head image's neck: the closed area that keeps it (down to y 155), or the two open edge strokes.
struct TuvoNeckContour {
    double headY = -20;
    QString outfit;
    bool outline = false;
    QPainterPath path() const;
};

// Keeps the Tuvo head above y 96 and a jaw below it whose shape follows the expression.
struct TuvoJawMask {
    QString reaction;
    QPainterPath path() const;
};

} // namespace glimplet
