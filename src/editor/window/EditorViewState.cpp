/*
 * Builds the starting arrow style for each new view state: a fresh id, zero-length endpoints, a
 * plain start, an arrowhead end, width 6 and no control point.
 */
#include "editor/window/EditorViewState.h"

namespace glimplet {

ArrowLayer EditorViewState::makeArrowDefaults()
{
    ArrowLayer arrow;
    arrow.id = QUuid::createUuid();
    arrow.start = QPointF(0, 0);
    arrow.end = QPointF(0, 0);
    arrow.startStyle = LineEndStyle::line;
    arrow.endStyle = LineEndStyle::arrow;
    arrow.lineWidth = 6;
    arrow.color = LayerColor { 0.98, 0.45, 0.12, 1 };
    arrow.control = std::nullopt;
    return arrow;
}

} // namespace glimplet
