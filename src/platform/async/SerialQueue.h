#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace glimplet {

// One worker thread that runs posted jobs one at a time, in the order they were posted. A job posted with
// postAndWait runs after every job posted before it, and the caller waits until it has finished; so a
// synchronous write always lands after the asynchronous writes queued ahead of it. Destroying the queue
// runs what is still queued, then stops the thread.
class SerialQueue {
public:
    explicit SerialQueue(QString label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const { return m_label; }

    void post(std::function<void()> job);
    // Runs `job` on the queue and returns once it (and everything queued before it) has run. Must not be
    // called from a job of the same queue.
    void postAndWait(std::function<void()> job);

private:
    void run();

    QString m_label;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace glimplet
