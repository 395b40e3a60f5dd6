#include "editor/window/controls/KeyMonitor.h"

#include "editor/window/controls/KeyMonitorRules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace glimplet {

KeyMonitor* KeyMonitor::deleteKeys(QWidget& view, std::function<void()> action)
{
    return new KeyMonitor(view, true, [action = std::move(action)](const QKeyEvent&) {
        action();
        return true;
    });
}

KeyMonitor* KeyMonitor::shortcuts(QWidget& view, ShortcutAction action)
{
    return new KeyMonitor(view, false, std::move(action));
}

KeyMonitor::KeyMonitor(QWidget& view, bool deleteOnly, ShortcutAction action)
    : QObject(&view)
    , m_view(&view)
    , m_deleteOnly(deleteOnly)
    , m_action(std::move(action))
{
    qApp->installEventFilter(this);
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_view)
        return false;
    // A key press travels from the focused widget (or the window) up through its parents, passing the
    // application's filters at every step; the monitor looks at it once, at its first receiver.
    QWidget* focus = QApplication::focusWidget();
    QWidget* active = QApplication::activeWindow();
    if (watched != (focus ? focus : active) || QApplication::activePopupWidget())
        return false;
    const bool windowPasses
        = KeyMonitorRules::windowAndFocusPass(active, m_view->window(), KeyMonitorRules::isTextInput(focus));
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (m_deleteOnly) {
        if (!KeyMonitorRules::deleteMonitorActs(m_enabled, key.key(), key.modifiers(), windowPasses))
            return false;
    } else if (!KeyMonitorRules::shortcutMonitorOffers(m_enabled, key.key(), windowPasses)) {
        return false;
    }
    return m_action(key);
}

} // namespace glimplet
