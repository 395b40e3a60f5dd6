#pragma once

#include "editor/model/ShapeKind.h"

#include <optional>

namespace glimplet {

// The tool with which the user draws a new layer by dragging on the canvas: a shape of one kind, or an
// arrow. Not stored.
struct CanvasPlacementTool {
    std::optional<ShapeKind> shapeKind; // absent: the arrow tool

    friend bool operator==(const CanvasPlacementTool&, const CanvasPlacementTool&) = default;

    static CanvasPlacementTool arrow() { return {}; }
    static CanvasPlacementTool shape(ShapeKind kind) { return { kind }; }
    bool isArrow() const { return !shapeKind.has_value(); }
};

} // namespace glimplet
