/*
 * Implements Timer on Qt: each call creates a QTimer parented to the context and returns a handle
 * that wraps it in a QtTimerState, whose cancel stops and deletes that QTimer.
 */
#include "platform/async/QtTimer.h"

#include <QTimer>

namespace glimplet {

namespace {

class QtTimerState final : public TimerHandle::State {
public:
    explicit QtTimerState(QTimer* timer)
        : m_timer(timer)
    { }
    void cancel() override
    {
        if (m_timer) {
            m_timer->stop();
            m_timer->deleteLater();
            m_timer = nullptr;
        }
    }
    bool isPending() const override { return m_timer && m_timer->isActive(); }

private:
    // QPointer becomes null once the QTimer is destroyed, by firing, by cancel or with its
    // context, so the handle then reports nothing pending and cancel does nothing.
    QPointer<QTimer> m_timer;
};

} // namespace

TimerHandle QtTimer::schedule(
    std::chrono::milliseconds delay, QObject* context, std::function<void()> function)
{
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // The connection's context is the timer itself, so it goes when the timer goes; the single
    // shot queues its own deletion before calling the function.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, function = std::move(function)] {
        timer->deleteLater();
        function();
    });
    timer->start(delay);
    return TimerHandle(std::make_shared<QtTimerState>(timer));
}

TimerHandle QtTimer::scheduleRepeating(
    std::chrono::milliseconds interval, QObject* context, std::function<void()> function)
{
    auto* timer = new QTimer(context);
    // Repeating timers are coarse, so Qt may merge nearby wakeups; they run until cancelled or
    // until the context is destroyed.
    timer->setTimerType(Qt::CoarseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(function));
    timer->start(interval);
    return TimerHandle(std::make_shared<QtTimerState>(timer));
}

Timer& Timer::system()
{
    static QtTimer timer;
    return timer;
}

} // namespace glimplet
