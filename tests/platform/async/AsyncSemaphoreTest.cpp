#include "platform/async/AsyncSemaphore.h"

#include <QCoroTask>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace glimplet {
namespace {

TEST(AsyncSemaphore, letsThePermittedNumberThroughAndTheRestInTheOrderTheyCame)
{
    AsyncSemaphore semaphore(2);
    QStringList entered;
    auto worker = [&](QString name) -> QCoro::Task<> {
        AsyncSemaphore::Acquire turn = semaphore.acquire();
        co_await turn;
        entered << name;
    };
    for (const char* name : { "a", "b", "c", "d", "e" })
        worker(QString::fromLatin1(name));
    EXPECT_EQ(entered, QStringList({ "a", "b" }));
    EXPECT_EQ(semaphore.available(), 0);
    EXPECT_EQ(semaphore.waiting(), 3);

    // A permit passes to the longest waiter, which goes on from the event loop, not inside release().
    semaphore.release();
    EXPECT_EQ(entered, QStringList({ "a", "b" }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered.size() == 3; }, 1000));
    EXPECT_EQ(entered.last(), "c");
    semaphore.release();
    semaphore.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered.size() == 5; }, 1000));
    EXPECT_EQ(entered, QStringList({ "a", "b", "c", "d", "e" }));
    EXPECT_EQ(semaphore.waiting(), 0);
    EXPECT_EQ(semaphore.available(), 0);

    // Permits given back with nobody waiting are kept for the next ones.
    for (int i = 0; i < 5; ++i)
        semaphore.release();
    EXPECT_EQ(semaphore.available(), 5);
    worker(QStringLiteral("f"));
    EXPECT_EQ(entered.last(), "f");
    EXPECT_EQ(semaphore.available(), 4);
}

} // namespace
} // namespace glimplet
