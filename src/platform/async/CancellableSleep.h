#pragma once

#include "platform/async/Timer.h"

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <stop_token>

namespace glimplet {

// A sleep on `timer` that a stop request ends early: `bool slept = co_await CancellableSleep(timer, 20s,
// token);` gives true when the whole delay passed and false when the sleep was called off (the coroutine
// then resumes on the timer's next turn, never inside the stop request itself). Main thread only.
class CancellableSleep {
public:
    CancellableSleep(Timer& timer, std::chrono::milliseconds delay, std::stop_token stop)
        : m_timer(timer)
        , m_delay(delay)
        , m_stop(std::move(stop))
    { }

    bool await_ready() const noexcept { return m_stop.stop_requested(); }

    void await_suspend(std::coroutine_handle<> handle)
    {
        m_state = std::make_shared<State>();
        m_state->handle = handle;
        const std::shared_ptr<State> state = m_state;
        state->pending = m_timer.schedule(m_delay, nullptr, [state] { state->resume(true); });
        Timer* timer = &m_timer;
        m_onStop = std::make_shared<std::stop_callback<std::function<void()>>>(m_stop, [state, timer] {
            state->pending.cancel();
            timer->schedule(std::chrono::milliseconds(0), nullptr, [state] { state->resume(false); });
        });
    }

    bool await_resume() noexcept
    {
        m_onStop.reset();
        return m_state && m_state->completed;
    }

private:
    struct State {
        std::coroutine_handle<> handle;
        TimerHandle pending;
        bool resumed = false;
        bool completed = false;

        void resume(bool whole)
        {
            if (resumed)
                return;
            resumed = true;
            completed = whole;
            handle.resume();
        }
    };

    Timer& m_timer;
    std::chrono::milliseconds m_delay;
    std::stop_token m_stop;
    std::shared_ptr<State> m_state;
    // Shared, so that the awaiter stays copyable (the coroutine machinery may copy it before suspending).
    std::shared_ptr<std::stop_callback<std::function<void()>>> m_onStop;
};

} // namespace glimplet
