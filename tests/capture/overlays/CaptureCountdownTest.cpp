/*
 * Drives the Qt countdown controller with a fake timer that fires only when advanced, so each tick
 * happens at a chosen moment, and collects every result the completion receives. The checks cover
 * the number shown after each second, the exact moment of finishing, cancelling by Escape or by a
 * call to finish, a completion that drops the controller, and the overlay view's spring-in
 * animation.
 */
#include "capture/overlays/countdown/CountdownOverlayView.h"
#include "capture/overlays/countdown/QtCaptureCountdownController.h"
#include "support/FakeTimer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace glimplet {

namespace {

using Result = CaptureCountdownController::Result;

// Members are built in declaration order, so the timer exists before the controller that keeps a
// reference to it, and the controller is destroyed first.
struct CountdownFixture {
    std::shared_ptr<FakeTimer> timer = std::make_shared<FakeTimer>();
    std::shared_ptr<QtCaptureCountdownController> controller = std::make_shared<QtCaptureCountdownController>(
        *timer, [] { return QGuiApplication::primaryScreen()->geometry().center(); });
    std::vector<Result> results;
    CaptureCountdownController::Completion record()
    {
        // The completion captures the fixture's address, so the fixture must outlive every call
        // the controller can still make.
        return [this](Result r) { results.push_back(r); };
    }
};

} // namespace

TEST(QtCaptureCountdownControllerTest, CountsDownOncePerSecondAndFinishesAtTheLastTick)
{
    struct Case {
        int seconds;
        std::vector<int> shown; // the number after each of the first ticks, before the finishing one
    };
    // A count finishes that many seconds after start: 3 shows 3, 2, 1 and finishes at the third
    // second, while 0 shows 0 and still waits one full second.
    for (const Case& c :
        { Case { 3, { 3, 2, 1 } }, Case { 5, { 5, 4, 3, 2, 1 } }, Case { 1, { 1 } }, Case { 0, { 0 } } }) {
        CountdownFixture f;
        f.controller->start(c.seconds, f.record());
        QPointer overlay = f.controller->overlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_EQ(overlay->geometry(), QGuiApplication::primaryScreen()->geometry());
        EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_TRUE(f.controller->hasLocalKeyMonitor());

        std::vector<int> shown { overlay->count() };
        for (std::size_t i = 1; i < c.shown.size(); ++i) {
            f.timer->advance(1s);
            shown.push_back(overlay->count());
        }
        EXPECT_EQ(shown, c.shown) << c.seconds;
        EXPECT_TRUE(f.results.empty());
        // Finishing even 1 ms before the full second fails here; the result must arrive exactly at
        // the last tick.
        f.timer->advance(999ms);
        EXPECT_TRUE(f.results.empty());
        f.timer->advance(1ms);
        EXPECT_EQ(f.results, std::vector<Result> { Result::finished });
        EXPECT_EQ(f.timer->pendingCount(), 0);
        EXPECT_TRUE(!overlay || !overlay->isVisible());
        EXPECT_FALSE(f.controller->hasLocalKeyMonitor());
    }
}

TEST(QtCaptureCountdownControllerTest, EscapeOrTheServiceCancelsOnceAndStopsTheTimer)
{
    for (const bool escape : { true, false }) {
        CountdownFixture f;
        f.controller->start(3, f.record());
        f.timer->advance(1s);
        // Keys go to an unrelated widget of the same application: the local key monitor sees them,
        // ignores A and cancels only on Escape.
        QWidget focused;
        focused.show();
        QTest::keyClick(&focused, Qt::Key_A);
        EXPECT_TRUE(f.results.empty());
        if (escape)
            QTest::keyClick(&focused, Qt::Key_Escape);
        else
            f.controller->finish(Result::cancelled);
        EXPECT_EQ(f.results, std::vector<Result> { Result::cancelled });
        EXPECT_EQ(f.controller->overlay(), nullptr);
        EXPECT_EQ(f.timer->pendingCount(), 0);

        // After the cancel, another finish, further time or another Escape must add nothing, so
        // the completion runs once.
        f.controller->finish(Result::finished);
        f.timer->advance(5s);
        QTest::keyClick(&focused, Qt::Key_Escape);
        EXPECT_EQ(f.results.size(), 1u);
    }
}

TEST(QtCaptureCountdownControllerTest, TheCompletionMayReleaseTheController)
{
    CountdownFixture f;
    f.controller->start(1, [&](Result r) {
        f.results.push_back(r);
        // Dropping the fixture's reference from inside the completion must not crash, and the
        // later advance must find no tick still pending.
        f.controller.reset();
    });
    f.timer->advance(1s);
    EXPECT_EQ(f.results, std::vector<Result> { Result::finished });
    EXPECT_EQ(f.controller, nullptr);
    f.timer->advance(3s);
}

TEST(CountdownOverlayViewTest, EveryNewNumberSpringsInFromOneAndAHalfTimesItsSize)
{
    CountdownOverlayView view;
    view.resize(800, 600);
    view.setCount(3);
    view.show();
    auto* pulse = view.findChild<QVariantAnimation*>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->duration(), 300);
    EXPECT_DOUBLE_EQ(view.scale(), 1.5);
    EXPECT_DOUBLE_EQ(view.opacity(), 0.25);
    // Jumping the animation to its end applies the final values at once, without running the event
    // loop.
    pulse->setCurrentTime(pulse->duration());
    EXPECT_DOUBLE_EQ(view.scale(), 1.0);
    EXPECT_DOUBLE_EQ(view.opacity(), 1.0);

    view.setCount(2);
    EXPECT_DOUBLE_EQ(view.scale(), 1.5);
    pulse->setCurrentTime(pulse->duration());
    EXPECT_DOUBLE_EQ(view.scale(), 1.0);
    view.setCount(2); // no change, no pulse
    EXPECT_DOUBLE_EQ(view.scale(), 1.0);
}

} // namespace glimplet
