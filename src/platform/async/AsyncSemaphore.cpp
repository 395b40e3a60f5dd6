/*
 * Implements the coroutine semaphore: await_ready takes a free permit at once, otherwise
 * await_suspend queues the coroutine, and release either returns the permit or passes it to the
 * oldest waiter without touching the count.
 */
#include "platform/async/AsyncSemaphore.h"

#include <QCoreApplication>
#include <QTimer>

namespace glimplet {

AsyncSemaphore::AsyncSemaphore(int permits)
    : m_available(permits)
{
}

bool AsyncSemaphore::Acquire::await_ready() const noexcept
{
    if (m_semaphore.m_available <= 0)
        return false;
    --m_semaphore.m_available;
    return true;
}

void AsyncSemaphore::Acquire::await_suspend(std::coroutine_handle<> waiter)
{
    m_semaphore.m_waiters.push_back(waiter);
}

AsyncSemaphore::Acquire AsyncSemaphore::acquire()
{
    return Acquire(*this);
}

void AsyncSemaphore::release()
{
    if (m_waiters.empty()) {
        ++m_available;
        return;
    }
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    // Resuming through a zero-delay single shot keeps the waiter from running on the stack of the
    // code that called release.
    QTimer::singleShot(0, QCoreApplication::instance(), [next] { next.resume(); });
}

} // namespace glimplet
