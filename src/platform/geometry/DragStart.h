#pragma once

#include <QPointF>
#include <Qt>
#include <optional>

namespace glimplet {

// Tells a press that becomes a drag from a click: the drag starts once the pointer, with the left button
// held, has moved the desktop's start-drag distance (counted as Qt counts it, along both axes together) from
// where the left button went down. A widget keeps one and hands it its mouse events.
class DragStart {
public:
    // The desktop's start-drag distance.
    DragStart();
    explicit DragStart(int distance)
        : m_distance(distance)
    { }

    // A button went down at `position`; only the left one can start a drag.
    void press(Qt::MouseButton button, QPointF position);
    // The pointer moved to `position` with `held` down: true once, when that starts the drag (the press is
    // forgotten then, so one press starts one drag).
    bool moveStartsDrag(Qt::MouseButtons held, QPointF position);
    // The button went up: forgets the press and says whether there was one that started no drag.
    bool release();

    bool isPressed() const { return m_pressed.has_value(); }

private:
    int m_distance;
    std::optional<QPointF> m_pressed;
};

} // namespace glimplet
