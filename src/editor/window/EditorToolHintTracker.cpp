/*
 * Watches one control through an event filter and, once the pointer has rested on it for
 * restDelay, publishes its hint with an anchor in the coordinates of the `relativeTo` widget.
 * Leaving, hiding, a change of enabled state or a mouse press cancels any pending hint and
 * withdraws a shown one.
 */
#include "editor/window/EditorToolHintTracker.h"

#include <QEvent>
#include <QWidget>

namespace glimplet {

EditorToolHintTracker* EditorToolHintTracker::attach(QWidget& control, QWidget& relativeTo, Timer& timer,
    QString title, std::optional<QString> shortcut, bool opensLeft, Publish publish)
{
    control.setAccessibleName(title);
    if (shortcut)
        control.setAccessibleDescription(QStringLiteral("Shortcut: ") + *shortcut);
    // The anchor stays empty here; it is computed from the control's position only when the delay
    // expires.
    EditorToolHint hint { {}, std::move(title), std::move(shortcut), opensLeft };
    return new EditorToolHintTracker(control, relativeTo, timer, std::move(hint), std::move(publish));
}

EditorToolHintTracker::EditorToolHintTracker(
    QWidget& control, QWidget& relativeTo, Timer& timer, EditorToolHint hint, Publish publish)
    : QObject(&control)
    , m_control(control)
    , m_relativeTo(&relativeTo)
    , m_timer(timer)
    , m_hint(std::move(hint))
    , m_publish(std::move(publish))
{
    control.installEventFilter(this);
}

bool EditorToolHintTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_control)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_pending.cancel();
        // Each Enter cancels the earlier timer, so the delay restarts from the last entry; the
        // callback publishes nothing if the control is disabled by then or `relativeTo` has been
        // destroyed (the QPointer reads null).
        m_pending = m_timer.schedule(restDelay, this, [this] {
            if (!m_control.isEnabled() || !m_relativeTo)
                return;
            m_hint.anchor = QRect(m_control.mapTo(m_relativeTo, QPoint(0, 0)), m_control.size());
            m_shown = true;
            m_publish(m_hint);
        });
        break;
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::EnabledChange:
    case QEvent::MouseButtonPress:
        withdraw();
        break;
    default:
        break;
    }
    // False on every path, so the control still receives each event it is watched for.
    return false;
}

void EditorToolHintTracker::setTitle(const QString& title)
{
    if (title == m_hint.title)
        return;
    m_hint.title = title;
    m_control.setAccessibleName(title);
    if (m_shown)
        m_publish(m_hint);
}

void EditorToolHintTracker::withdraw()
{
    m_pending.cancel();
    // Nullopt goes out only after this tracker showed a hint, so a tracker that never showed one
    // leaves whatever a shared publish target is displaying alone.
    if (m_shown) {
        m_shown = false;
        m_publish(std::nullopt);
    }
}

} // namespace glimplet
