/*
 * Implements the serial queue: post appends under the mutex and wakes the worker, run pops jobs
 * and executes each outside the lock, and the destructor sets m_stopping and joins once the queue
 * has drained.
 */
#include "platform/async/SerialQueue.h"

#include <future>

namespace glimplet {

SerialQueue::SerialQueue(QString label)
    : m_label(std::move(label))
    , m_thread([this] { run(); })
{ }

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void SerialQueue::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SerialQueue::postAndWait(std::function<void()> job)
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    // The captures refer to this call's locals, which stay alive because the call waits on
    // finished until set_value has run.
    post([&job, &done] {
        job();
        done.set_value();
    });
    finished.wait();
}

void SerialQueue::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Jobs still queued at destruction run first: they are writes the owner asked for.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Running the job outside the lock lets post add more jobs while it runs.
        job();
    }
}

} // namespace glimplet
