/*
 * Tests the Timer interface through two implementations. FakeTimer fires only when advance() is
 * called and moves its FakeClock as it fires; QtTimer fires from the Qt event loop. Both return a
 * handle whose cancel() stops the call and whose isPending() says whether it can still fire. Both
 * drop a call once its context QObject has been deleted. The file also checks that runTask drives
 * a coroutine to its end or gives up after a limit, and that the system clock moves forward.
 */
#include "platform/async/Clock.h"
#include "platform/async/QtTimer.h"
#include "support/FakeClock.h"
#include "support/FakeTimer.h"
#include "support/RunTask.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>
#include <expected>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

TEST(FakeTimer, FiresInDueOrderOnlyWhenAdvancedAndMovesTheClock)
{
    FakeClock clock;
    FakeTimer timer(&clock);
    const Clock::SteadyTime start = clock.now();
    QStringList fired;
    std::vector<std::chrono::milliseconds> firedAt;
    timer.schedule(1000ms, nullptr, [&] {
        fired << "1s";
        // Recording the clock inside the call shows that advance moves time to each call's due
        // time before firing it, not straight to the end of the advance.
        firedAt.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start));
        // Scheduled from inside a call and due within the same advance: runs too.
        timer.schedule(500ms, nullptr, [&] { fired << "1.5s"; });
    });
    timer.schedule(200ms, nullptr, [&] { fired << "0.2s"; });
    auto cancelled = timer.schedule(300ms, nullptr, [&] { fired << "cancelled"; });
    auto* context = new QObject;
    timer.schedule(400ms, context, [&] { fired << "context gone"; });

    cancelled.cancel();
    delete context;
    // Only the 200ms and 1s calls still count: the cancelled call and the call whose context was
    // deleted do not.
    EXPECT_EQ(timer.pendingCount(), 2);
    EXPECT_EQ(timer.nextDelay(), 200ms);
    // 199ms stops one millisecond short of the first due time, so nothing may fire yet.
    timer.advance(199ms);
    EXPECT_TRUE(fired.isEmpty());
    // 199 + 1301 = 1500ms, which reaches the 1.5s call scheduled from inside the 1s one.
    timer.advance(1301ms);
    EXPECT_EQ(fired, (QStringList { "0.2s", "1s", "1.5s" }));
    EXPECT_EQ(firedAt, std::vector { 1000ms });
    EXPECT_EQ(clock.now() - start, 1500ms);
    EXPECT_EQ(timer.pendingCount(), 0);
    EXPECT_FALSE(cancelled.isPending());
}

TEST(QtTimer, FiresOnTheEventLoopAndCanBeCancelled)
{
    QtTimer timer;
    int fired = 0;
    // Even with a zero delay, the call does not run inside schedule, so cancelling it straight
    // afterwards stops it.
    auto cancelled = timer.schedule(0ms, nullptr, [&] { fired += 100; });
    auto kept = timer.schedule(10ms, nullptr, [&] { fired += 1; });
    EXPECT_TRUE(kept.isPending());
    cancelled.cancel();
    auto* context = new QObject;
    timer.schedule(0ms, context, [&] { fired += 1000; });
    delete context;

    QElapsedTimer elapsed;
    elapsed.start();
    // Runs the event loop until the 10ms call fires or 5s pass. The extra processEvents gives any
    // leftover zero-delay call its chance to run, so the total shows exactly which calls ran: 1
    // means only the kept call did.
    while (kept.isPending() && elapsed.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
}

TEST(Timer, RepeatingCallsComeEveryIntervalUntilCancelledOrTheContextGoes)
{
    FakeTimer fake;
    QtTimer real;
    for (Timer* timer : std::initializer_list<Timer*> { &fake, &real }) {
        SCOPED_TRACE(timer == &fake ? "fake" : "real");
        // Time passes: stepped for the fake timer, on the event loop for the real one, where a loaded
        // machine may run the calls late, so what must happen is waited for rather than timed.
        const auto let = [&](std::chrono::milliseconds time, const std::function<bool()>& until = {}) {
            if (timer == &fake)
                fake.advance(time);
            else if (until)
                QTest::qWaitFor(until, 5000);
            else
                QTest::qWait(int(time.count()));
        };
        int ticks = 0;
        int ticksWithContext = 0;
        auto* context = new QObject;
        auto repeating = timer->scheduleRepeating(10ms, nullptr, [&] { ++ticks; });
        timer->scheduleRepeating(10ms, context, [&] { ++ticksWithContext; });
        // On the fake timer, 35ms covers ticks at 10, 20 and 30ms, which is exactly 3. The real
        // timer is only required to reach at least 2.
        let(35ms, [&] { return ticks >= 2 && ticksWithContext >= 2; });
        if (timer == &fake)
            EXPECT_EQ(ticks, 3);
        EXPECT_GE(ticks, 2);
        EXPECT_GE(ticksWithContext, 2);
        EXPECT_TRUE(repeating.isPending());

        // Deleting the context must stop its repeating call while the call without a context keeps
        // going.
        delete context;
        const int withContext = ticksWithContext;
        const int before = ticks;
        let(50ms, [&] { return ticks >= before + 3; });
        EXPECT_EQ(ticksWithContext, withContext);
        EXPECT_GT(ticks, before);

        // After cancel, isPending is false at once, and the 50ms wait that follows must add no
        // tick.
        repeating.cancel();
        EXPECT_FALSE(repeating.isPending());
        const int cancelledAt = ticks;
        let(50ms);
        EXPECT_EQ(ticks, cancelledAt);
    }
    // Each repeating call on the fake timer has been cancelled or has lost its context, so none
    // stays pending.
    EXPECT_EQ(fake.pendingCount(), 0);
}

// Finishes with 42 after a 20ms sleep on the given timer, so it only ends if that timer really
// fires.
QCoro::Task<std::expected<int, QString>> waitThenAnswer(Timer& timer)
{
    co_await sleepFor(timer, 20ms);
    co_return 42;
}

TEST(RunTask, RunsACoroutineToItsEndOnTheRealTimer)
{
    auto result = runTask(waitThenAnswer(Timer::system()));
    ASSERT_TRUE(result.has_value());
    // runTask's result wraps the coroutine's std::expected, hence the double dereference.
    EXPECT_EQ(**result, 42);
}

TEST(RunTask, GivesUpWhenTheCoroutineNeverEnds)
{
    FakeTimer never; // never advanced
    // The fake timer is never advanced, so the sleep never ends and runTask returns empty after
    // its 50ms limit.
    auto result = runTask(waitThenAnswer(never), 50ms);
    EXPECT_FALSE(result.has_value());
}

TEST(Clock, SystemClockMovesForward)
{
    const auto before = Clock::system().now();
    const QDateTime wall = Clock::system().wallNow();
    EXPECT_LE(before, Clock::system().now());
    // wallNow must be in UTC and within 5 seconds of Qt's own current UTC time.
    EXPECT_EQ(wall.timeSpec(), Qt::UTC);
    EXPECT_LE(qAbs(wall.secsTo(QDateTime::currentDateTimeUtc())), 5);
}

} // namespace
} // namespace glimplet
