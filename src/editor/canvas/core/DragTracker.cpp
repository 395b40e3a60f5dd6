/*
 * Records pointer positions after a press and flags the one update whose distance from the press
 * first reaches the threshold. Alt is read only at that moment.
 */
#include "editor/canvas/core/DragTracker.h"

#include "editor/canvas/core/ModifierSource.h"

#include <QLineF>

namespace glimplet {

DragTracker::DragTracker(QPointF press, double minimumDistance, const ModifierSource* modifiers)
    : m_press(press)
    , m_location(press)
    , m_minimumDistance(minimumDistance)
    , m_modifiers(modifiers)
{ }

bool DragTracker::update(QPointF point)
{
    m_location = point;
    m_justStarted = false;
    // The `point != m_press` test keeps a zero threshold from starting a drag before the pointer
    // has moved.
    if (!m_started && QLineF(m_press, point).length() >= m_minimumDistance && point != m_press) {
        m_started = true;
        m_justStarted = true;
        m_altAtStart = m_modifiers && m_modifiers->altHeld();
    }
    return m_started;
}

} // namespace glimplet
