/*
 * Runs one countdown at a time. showCountdown picks the screen under the pointer, opens a
 * CountdownOverlayView on it, and starts an EscapeKeyMonitor and a one-second tick on the shared
 * timer. Each tick lowers m_count and updates the overlay until the count is below 2, then calls
 * finish with finished. Escape calls finish with cancelled. removeCountdown tears all three down;
 * it runs first in every showCountdown and in the destructor, so overlays never stack.
 */
#include "capture/overlays/countdown/QtCaptureCountdownController.h"

#include "capture/overlays/CaptureSelectionPanel.h"
#include "capture/overlays/countdown/CountdownOverlayView.h"
#include "platform/x11/EscapeKeyMonitor.h"

#include <QGuiApplication>
#include <QScreen>

using namespace std::chrono_literals;

namespace glimplet {

QtCaptureCountdownController::QtCaptureCountdownController(
    Timer& timer, std::function<QPointF()> pointerLocation)
    : m_timer(timer)
    , m_pointerLocation(std::move(pointerLocation))
{ }

QtCaptureCountdownController::~QtCaptureCountdownController()
{
    // Cancelling here means no pending tick or key callback is left holding `this` after
    // destruction.
    removeCountdown();
}

CountdownOverlayView* QtCaptureCountdownController::overlay() const
{
    return m_window;
}

bool QtCaptureCountdownController::hasLocalKeyMonitor() const
{
    return m_keyMonitor && m_keyMonitor->hasLocalMonitor();
}

bool QtCaptureCountdownController::hasGlobalKeyMonitor() const
{
    return m_keyMonitor && m_keyMonitor->hasGlobalMonitor();
}

void QtCaptureCountdownController::showCountdown(int seconds)
{
    removeCountdown();
    m_count = seconds;
    // Without a pointer source, the origin picks the screen.
    const QPointF pointer = m_pointerLocation ? m_pointerLocation() : QPointF();
    QScreen* screen = CaptureSelectionPanel::screenUnderPointer(pointer);
    // With no screen under the point, the countdown finishes at once and nothing is shown.
    if (!screen) {
        finish(Result::finished);
        return;
    }

    auto* window = new CountdownOverlayView;
    // Left out of the window manager's care, the overlay is on no desktop of its own: it stays in front
    // whichever desktop the user turns to while it counts, so it needs no AllDesktops pin.
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
        | Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus
        | Qt::NoDropShadowWindowHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    if (CaptureSelectionPanel::canBeTranslucent())
        window->setAttribute(Qt::WA_TranslucentBackground);
    window->setScreen(screen);
    window->setGeometry(screen->geometry());
    window->setCount(seconds);
    window->show();
    m_window = window;

    m_keyMonitor = new EscapeKeyMonitor([this] { finish(Result::cancelled); });
    scheduleTick();
}

void QtCaptureCountdownController::scheduleTick()
{
    // Each tick schedules the next one, so cancelling m_tick is enough to stop the chain.
    m_tick = m_timer.schedule(1000ms, nullptr, [this] { tick(); });
}

void QtCaptureCountdownController::tick()
{
    // For example, showCountdown(3) shows 3, the ticks at 1 s and 2 s show 2 and 1, and the tick
    // at 3 s finds 1 and finishes, so n lasts n seconds. A count of 0 or 1 finishes on the first
    // tick.
    if (m_count < 2) {
        finish(Result::finished);
        return;
    }
    --m_count;
    if (m_window)
        m_window->setCount(m_count);
    scheduleTick();
}

void QtCaptureCountdownController::removeCountdown()
{
    m_tick.cancel();
    m_tick = {};
    if (m_keyMonitor) {
        m_keyMonitor->stop();
        // Deletion waits for the event loop. The QPointer is still cleared now, so later checks
        // see no monitor at once.
        m_keyMonitor->deleteLater();
        m_keyMonitor = nullptr;
    }
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
        m_window = nullptr;
    }
}

} // namespace glimplet
