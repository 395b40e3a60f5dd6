/*
 * Lists the outlines a shape layer can take and the text each one is stored under through
 * RawValues.
 */
#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// Outline of a shape layer. `ellipse` is stored and shown as "Oval".
enum class ShapeKind {
    rectangle,
    roundedRectangle,
    circle,
    ellipse,
    triangle,
    diamond,
    star,
    speechBubble,
    highlight
};

template <> struct RawValues<ShapeKind> {
    // The stored text is matched, not the enumerator name, so changing a string stops it matching
    // text already written.
    static constexpr RawCase<ShapeKind> table[] = {
        { ShapeKind::rectangle, "Rectangle" },
        { ShapeKind::roundedRectangle, "Rounded Rectangle" },
        { ShapeKind::circle, "Circle" },
        { ShapeKind::ellipse, "Oval" },
        { ShapeKind::triangle, "Triangle" },
        { ShapeKind::diamond, "Diamond" },
        { ShapeKind::star, "Star" },
        { ShapeKind::speechBubble, "Speech Bubble" },
        { ShapeKind::highlight, "Highlight" },
    };
};

} // namespace glimplet
