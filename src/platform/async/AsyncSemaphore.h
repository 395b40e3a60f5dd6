#pragma once

#include <coroutine>
#include <deque>

namespace glimplet {

// Lets at most `permits` coroutines through at once; the others wait, in the order they came, without
// blocking the thread. A coroutine takes a permit with `co_await semaphore.acquire()` and gives it back
// with `release()` exactly once. A released permit goes straight to the longest waiter, which resumes
// from the event loop rather than inside `release()`. Used on one thread, with an event loop.
class AsyncSemaphore {
public:
    explicit AsyncSemaphore(int permits);

    class Acquire {
    public:
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        void await_resume() const noexcept { }

    private:
        friend class AsyncSemaphore;
        explicit Acquire(AsyncSemaphore& semaphore)
            : m_semaphore(semaphore)
        { }
        AsyncSemaphore& m_semaphore;
    };

    [[nodiscard]] Acquire acquire();
    void release();

    int available() const { return m_available; }
    int waiting() const { return int(m_waiters.size()); }

private:
    int m_available;
    std::deque<std::coroutine_handle<>> m_waiters;
};

} // namespace glimplet
