/*
 * Checks that SerialQueue runs posted jobs one at a time, in the order they were posted, on a
 * thread other than the caller's. It also checks that postAndWait returns only after everything
 * posted before it has run, and that destroying the queue still runs every job left in it.
 */
#include "platform/async/SerialQueue.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace glimplet {
namespace {

TEST(SerialQueue, RunsJobsOneAtATimeInOrderOffTheCallingThread)
{
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> running = 0;
    bool overlapped = false;
    Qt::HANDLE caller = QThread::currentThreadId();
    Qt::HANDLE worker = nullptr;
    {
        SerialQueue queue(QStringLiteral("test"));
        for (int i = 0; i < 50; ++i) {
            queue.post([&, i] {
                // running counts jobs currently inside their body, so a value above one means two
                // jobs overlapped.
                if (++running > 1)
                    overlapped = true;
                // Every fifth job sleeps, which gives a queue that ran jobs in parallel the chance
                // to reorder or overlap them.
                QThread::usleep(i % 5 == 0 ? 500 : 0);
                {
                    std::lock_guard lock(mutex);
                    order.push_back(i);
                    worker = QThread::currentThreadId();
                }
                --running;
            });
        }
        // A waited-for job comes after everything posted before it.
        queue.postAndWait([&] {
            std::lock_guard lock(mutex);
            order.push_back(1000);
        });
        // postAndWait has returned, so all 50 earlier jobs and the waited-for job have run. That
        // is why 51 entries are expected.
        std::lock_guard lock(mutex);
        ASSERT_EQ(order.size(), 51u);
        EXPECT_EQ(order.back(), 1000);
    }
    EXPECT_FALSE(overlapped);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    // worker keeps the thread of the last job that ran; it must differ from the thread that
    // posted.
    EXPECT_NE(worker, caller);
}

TEST(SerialQueue, DestructionFinishesWhatIsQueued)
{
    std::atomic<int> done = 0;
    {
        SerialQueue queue(QStringLiteral("test"));
        for (int i = 0; i < 10; ++i)
            queue.post([&] {
                QThread::usleep(200);
                ++done;
            });
    }
    // The queue went out of scope with jobs still pending, yet all ten ran before its destructor
    // returned.
    EXPECT_EQ(done, 10);
}

} // namespace
} // namespace glimplet
