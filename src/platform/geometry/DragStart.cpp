/*
 * Remembers where the left button went down, reports one drag when a held-left move leaves the
 * start-drag distance, and on release tells whether that press was still a click.
 */
#include "platform/geometry/DragStart.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace glimplet {

DragStart::DragStart()
    : m_distance(QGuiApplication::styleHints()->startDragDistance())
{ }

void DragStart::press(Qt::MouseButton button, QPointF position)
{
    if (button == Qt::LeftButton)
        m_pressed = position;
}

bool DragStart::moveStartsDrag(Qt::MouseButtons held, QPointF position)
{
    if (!m_pressed || !(held & Qt::LeftButton))
        return false;
    // Distance is counted on rounded points: a press at (10, 10) and a move to (12, 13) are 5
    // apart, so with a distance of 10 no drag starts yet.
    if ((position.toPoint() - m_pressed->toPoint()).manhattanLength() < m_distance)
        return false;
    m_pressed.reset();
    return true;
}

bool DragStart::release()
{
    const bool pressed = m_pressed.has_value();
    m_pressed.reset();
    return pressed;
}

} // namespace glimplet
