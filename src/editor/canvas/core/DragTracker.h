#pragma once

#include <QPointF>
#include <QSizeF>

namespace glimplet {

class ModifierSource;

// One pointer drag from its press: it starts only after the pointer has travelled `minimumDistance`
// points from the press, and reads Alt once, at that start. Points are in the canvas's own coordinates
// (one unit a canvas point at any zoom), so the translation is in canvas points too.
class DragTracker {
public:
    DragTracker() = default;
    DragTracker(QPointF press, double minimumDistance, const ModifierSource* modifiers = nullptr);

    // Records the pointer at `point`; true when the drag has started (now or before).
    bool update(QPointF point);

    bool started() const { return m_started; }
    // Whether this update is the one that started the drag.
    bool justStarted() const { return m_justStarted; }
    // Alt was held when the drag started.
    bool altAtStart() const { return m_altAtStart; }
    QPointF press() const { return m_press; }
    QPointF location() const { return m_location; }
    // From the press to the pointer now.
    QSizeF translation() const { return { m_location.x() - m_press.x(), m_location.y() - m_press.y() }; }

private:
    QPointF m_press;
    QPointF m_location;
    double m_minimumDistance = 0;
    const ModifierSource* m_modifiers = nullptr;
    bool m_started = false;
    bool m_justStarted = false;
    bool m_altAtStart = false;
};

} // namespace glimplet
