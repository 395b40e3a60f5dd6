/*
 * Watches for Escape in two ways at once: an application-wide event filter that swallows Escape
 * presses in this program's windows and calls the handler directly, and a passive X grab whose
 * press callback defers the handler through a zero-delay timer guarded by a QPointer. stop()
 * clears the handler before removing the filter and dropping the grab, so a press already queued
 * finds it empty; the destructor calls stop().
 */
#include "platform/x11/EscapeKeyMonitor.h"

#include "platform/x11/X11HotKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace glimplet {

namespace {
constexpr xcb_keysym_t keysymEscape = 0xff1b;
}

EscapeKeyMonitor::EscapeKeyMonitor(std::function<void()> onEscape, QObject* parent)
    : QObject(parent)
    , m_onEscape(std::move(onEscape))
{
    if (auto* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        m_local = true;
    }
    auto global = std::make_unique<X11HotKeys>();
    // When the grab fails the X11HotKeys object is dropped at the end of the constructor, so
    // hasGlobalMonitor() stays false.
    if (global->grab(keysymEscape, 0, 0)) {
        global->setPressHandler([self = QPointer(this)](int) {
            // The grab's event arrives outside any of our widgets' handlers; act when the loop is next free.
            QTimer::singleShot(0, self, [self] {
                if (self && self->m_onEscape)
                    self->m_onEscape();
            });
        });
        m_global = std::move(global);
    }
}

EscapeKeyMonitor::~EscapeKeyMonitor()
{
    stop();
}

void EscapeKeyMonitor::stop()
{
    m_onEscape = nullptr;
    if (std::exchange(m_local, false)) {
        if (auto* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
    m_global.reset();
}

bool EscapeKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // After stop() has cleared the handler, every event passes through untouched.
    if (event->type() != QEvent::KeyPress || !m_onEscape)
        return QObject::eventFilter(watched, event);
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
    // A copy: the handler may stop or delete this monitor.
    auto handler = m_onEscape;
    handler();
    return true;
}

} // namespace glimplet
