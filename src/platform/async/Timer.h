#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

namespace glimplet {

// A scheduled call that can be called off. Copies share the call; dropping every copy leaves it scheduled.
class TimerHandle {
public:
    struct State {
        virtual ~State() = default;
        virtual void cancel() = 0;
        virtual bool isPending() const = 0;
    };

    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state)
        : m_state(std::move(state))
    { }

    // Does nothing once the call has run or was cancelled.
    void cancel() const
    {
        if (m_state)
            m_state->cancel();
    }
    bool isPending() const { return m_state && m_state->isPending(); }

private:
    std::shared_ptr<State> m_state;
};

// Single-shot timers on the main thread's event loop. Code whose timing matters takes a Timer so that tests
// can drive time by hand (FakeTimer in the test support).
class Timer {
public:
    virtual ~Timer() = default;

    // Calls `function` once after `delay` unless cancelled first, and never after `context` is destroyed.
    // A null context means the call is bound to nothing.
    virtual TimerHandle schedule(
        std::chrono::milliseconds delay, QObject* context, std::function<void()> function)
        = 0;
    // Calls `function` every `interval` until cancelled, and never after `context` is destroyed. The
    // calls may come a little early or late, so that timers due at about the same time wake the program
    // once: for animations and other beats where a few milliseconds do not matter.
    virtual TimerHandle scheduleRepeating(
        std::chrono::milliseconds interval, QObject* context, std::function<void()> function)
        = 0;

    // The timer of the Qt event loop.
    static Timer& system();
};

// Resumes a coroutine after `delay` on `timer`: `co_await sleepFor(timer, 500ms);`. The coroutine always
// resumes, so it must check afterwards that the objects it touches still exist.
class SleepAwaiter {
public:
    SleepAwaiter(Timer& timer, std::chrono::milliseconds delay)
        : m_timer(timer)
        , m_delay(delay)
    { }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_timer.schedule(m_delay, nullptr, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept { }

private:
    Timer& m_timer;
    std::chrono::milliseconds m_delay;
};

inline SleepAwaiter sleepFor(Timer& timer, std::chrono::milliseconds delay)
{
    return SleepAwaiter(timer, delay);
}

} // namespace glimplet
