/*
 * Tests how AppDelegate dispatches capture requests, using the ShellFixture fakes for screens,
 * timer, overlays, shelf, alerts and workspace. Each test launches with one 320 × 200 display,
 * asks for a capture mode, advances the fake timer past the start delay, and then checks the
 * status item, shelf, library and alerts. capturing() reads the status item's accessibility
 * description, so it follows the icon shown to the user rather than the service's inner state.
 */
#include "ShellFixture.h"
#include "support/QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

class CaptureDispatchTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // Set before launch() so the app starts with the introduction already marked as shown.
        defaults.setBool(AppDelegate::introductionShownKey, true);
        screens->addDisplay(1, QPointF(0, 0), QSizeF(320, 200), 1, Qt::darkBlue);
        app = &launch();
    }

    bool capturing() const
    {
        return app->statusItem()->image().accessibilityDescription == QStringLiteral("Glimplet is capturing");
    }
    // Refers to the newest selector the overlays made, so it may only be used after an area or GIF
    // request has created one.
    FakeAreaSelectionController& areaSelector() const { return *overlays->areaSelectors.back(); }
    // Display 1 is the one added in SetUp, so the selection lies on a known screen.
    static AreaSelection selection() { return AreaSelection { 1, QRectF(10, 10, 100, 50), std::nullopt }; }

    AppDelegate* app = nullptr;
};

TEST_F(CaptureDispatchTest, ACaptureStartsAfterTheDelayWithTheCapturingIconAndItsFileGoesToTheLibraryAndShelf)
{
    app->toggleStatusPopover();
    ASSERT_TRUE(app->statusPopover()->popover->isShown());

    app->capture(CaptureMode::fullScreen);
    EXPECT_FALSE(app->statusPopover()->popover->isShown());
    EXPECT_TRUE(capturing());
    EXPECT_EQ(screens->contentRequests, 0);
    // 159 ms and then 1 ms pin the delay at exactly 160 ms: one call short of it must not reach
    // the engine.
    timer->advance(159ms);
    EXPECT_EQ(screens->contentRequests, 0) << "the engine is called no earlier than 0.16 s later";
    timer->advance(1ms);
    // The file is written and shown asynchronously once the engine runs, so the test waits up to 5
    // s for the shelf.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shelf->shown.size() == 1; }, 5000));

    EXPECT_FALSE(capturing());
    EXPECT_EQ(app->statusItem()->toolTip(), QStringLiteral("Glimplet"));
    const CaptureItem item = shelf->shown[0].item;
    EXPECT_EQ(app->state().captures().first(), item);
    EXPECT_TRUE(QFileInfo::exists(item.url.toLocalFile()));
    // A single capture goes to the shelf with an empty stack and without keepOpen; only a finished
    // repeated session fills stackURLs.
    EXPECT_TRUE(shelf->shown[0].stackURLs.isEmpty());
    EXPECT_FALSE(shelf->shown[0].keepOpen);
    EXPECT_EQ(shelf->dismissals, 0) << "only a GIF request dismisses the shelf";
}

TEST_F(CaptureDispatchTest, ACancelledCaptureReturnsToRestSilently)
{
    app->capture(CaptureMode::area);
    timer->advance(160ms);
    // Escape on the selector ends the request with no shelf and no alert, and the icon goes back
    // to rest.
    areaSelector().pressEscape();
    EXPECT_FALSE(capturing());
    EXPECT_EQ(app->statusItem()->toolTip(), QStringLiteral("Glimplet"));
    EXPECT_TRUE(shelf->shown.isEmpty());
    EXPECT_TRUE(alerts.shown.isEmpty());
}

TEST_F(CaptureDispatchTest, FailuresOpenTheSetupPanelForAccessAndAnAlertOtherwise)
{
    // Without screen access the failure opens the setup panel instead of an alert; settle() lets
    // the queued events run first.
    access->granted = false;
    app->capture(CaptureMode::area);
    timer->advance(160ms);
    settle();
    EXPECT_NE(app->screenRecordingSetup(), nullptr);
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_FALSE(capturing());

    access->granted = true;
    // Any other engine error becomes a warning alert whose message text is the app name and whose
    // informative text carries the details.
    screens->captureError = ScreenError { QStringLiteral("The display went away.") };
    app->capture(CaptureMode::fullScreen);
    timer->advance(160ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.shown.isEmpty(); }, 5000));
    EXPECT_EQ(alerts.shown[0].messageText, QStringLiteral("Glimplet"));
    EXPECT_FALSE(alerts.shown[0].informativeText.isEmpty());
    EXPECT_EQ(alerts.shown[0].style, Alert::Style::Warning);
    EXPECT_TRUE(shelf->shown.isEmpty());
    EXPECT_FALSE(capturing());
}

TEST_F(CaptureDispatchTest, FailuresWhileAnAlertIsUpNeverNestAnotherAlertAndRepeatsAreDropped)
{
    screens->captureError = ScreenError { QStringLiteral("The display went away.") };
    // Waits until the engine has been called once more and the icon is back at rest. The result of
    // qWaitFor is not checked, so a slow failure only shortens the wait.
    const auto pressAndFail = [&] {
        const int before = screens->contentRequests;
        app->capture(CaptureMode::fullScreen);
        timer->advance(160ms);
        QTest::qWaitFor([&] { return screens->contentRequests > before && !capturing(); }, 2000);
        settle();
    };
    int depth = 0;
    int deepest = 0;
    int pressesDuringAlert = 0;
    // onShow stands in for the alert's modal loop. depth counts how deeply alerts run inside each
    // other and deepest keeps its maximum, which must stay 1.
    alerts.onShow = [&](const Alert&) {
        ++depth;
        deepest = std::max(deepest, depth);
        // The alert's modal loop still delivers the hot key: a burst of presses, each failing again.
        if (depth == 1 && pressesDuringAlert == 0) {
            // The pressesDuringAlert == 0 test makes the burst happen only once; without it the
            // queued second alert, which is also shown at depth 1, would start another burst.
            for (int i = 0; i < 50; ++i, ++pressesDuringAlert)
                pressAndFail();
            // Fifty repeats of the text already on screen are dropped. The new text fails twice,
            // but it is shown only once, after the first alert closes, which gives the two alerts
            // checked below.
            screens->captureError = ScreenError { QStringLiteral("Another failure.") };
            pressAndFail();
            pressAndFail();
        }
        --depth;
    };

    pressAndFail();
    EXPECT_EQ(deepest, 1) << "an alert ran inside another";
    // The repeats of the text on screen were dropped; the different one waited for its turn.
    ASSERT_EQ(alerts.shown.size(), 2);
    EXPECT_NE(alerts.shown[1].informativeText, alerts.shown[0].informativeText);

    // Once nothing is up, the next failure is shown again.
    pressAndFail();
    // The text was shown before, but no alert is up now, so it counts as new and makes a third
    // alert.
    EXPECT_EQ(alerts.shown.size(), 3);
    EXPECT_FALSE(capturing());
}

TEST_F(CaptureDispatchTest, WhileAQuickGIFRecordsTheGIFRequestStopsItAndEveryOtherOnlyBeeps)
{
    app->capture(CaptureMode::gif);
    // A GIF request dismisses the shelf at once, before any selection; the first test checks that
    // other modes do not.
    EXPECT_EQ(shelf->dismissals, 1);
    EXPECT_EQ(app->statusItem()->toolTip(), QStringLiteral("Quick GIF · Click to stop recording"));
    timer->advance(160ms);
    areaSelector().select(selection());
    timer->advance(150ms); // the selector leaves the screen before the recording starts
    settle();
    ASSERT_FALSE(overlays->gifRecorders.empty());
    FakeQuickGIFRecorder& recorder = *overlays->gifRecorders.back();
    ASSERT_NE(app->state().captureService().gifRecorder(), nullptr);

    // While recording, any other request only beeps and makes no new selector, and the tool tip
    // keeps offering stop.
    app->capture(CaptureMode::area);
    EXPECT_EQ(workspace.beeps, 1);
    EXPECT_EQ(overlays->areaSelectors.size(), 1u) << "no new request";
    EXPECT_EQ(app->statusItem()->toolTip(), QStringLiteral("Quick GIF · Click to stop recording"));
    // Clicking the tray icon during a recording stops it instead of opening the popover.
    app->toggleStatusPopover();
    EXPECT_EQ(recorder.stopCount, 1) << "the tray icon stops the recording";
    EXPECT_FALSE(app->statusPopover()->popover->isShown());
    // A second GIF request stops again and starts nothing: a full second later there is still only
    // one selector.
    app->capture(CaptureMode::gif);
    EXPECT_EQ(recorder.stopCount, 2);
    timer->advance(1s);
    EXPECT_EQ(overlays->areaSelectors.size(), 1u);

    const QString gif = capturesFolder() + QStringLiteral("/clip.gif");
    writeImage(gif, QSize(20, 20), "GIF");
    // Completing the recorder with a real GIF file puts it on the shelf and returns the tool tip
    // to rest.
    recorder.complete(QUrl::fromLocalFile(gif));
    ASSERT_EQ(shelf->shown.size(), 1);
    EXPECT_EQ(shelf->shown[0].item.url.fileName(), QStringLiteral("clip.gif"));
    EXPECT_EQ(app->statusItem()->toolTip(), QStringLiteral("Glimplet"));
}

TEST_F(CaptureDispatchTest, ARepeatedSessionStacksItsShotsAndShowsTheStackWhenItEnds)
{
    // Repeat is switched on before the request, so the area selection starts a session with its
    // own controls and ID.
    delegate->settings().setRepeatCaptureEnabled(true);
    app->capture(CaptureMode::area);
    timer->advance(160ms);
    areaSelector().select(selection());
    settle();
    ASSERT_FALSE(overlays->repeatedControls.empty());
    FakeRepeatedCaptureControls& controls = *overlays->repeatedControls.back();
    const std::optional<QUuid> session = app->state().captureService().repeatedSessionID();
    ASSERT_TRUE(session);

    // pressTakeScreenshot is retried until the controls take the press; then the timer passes the
    // delay and the library must grow by exactly one.
    auto shoot = [&] {
        const qsizetype before = app->state().captures().size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return controls.pressTakeScreenshot(); }, 5000));
        timer->advance(1s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->state().captures().size() == before + 1; }, 5000));
    };
    // The session may take its first shot by itself.
    timer->advance(1s);
    settle();
    // The loop counts library items rather than presses, so it ends at three shots whether or not
    // the session took the first one itself.
    while (app->state().captures().size() < 3)
        shoot();
    EXPECT_TRUE(capturing()) << "the session goes on";
    EXPECT_TRUE(shelf->shown.isEmpty());
    // All three shots form one stack led by the newest capture, and nothing reaches the shelf
    // while the session runs.
    const QList<CaptureItem> stack = app->state().stackItems(app->state().captures().first());
    EXPECT_EQ(stack.size(), 3);

    // Done ends the session: the shelf gets the newest capture with the page URLs in stack order,
    // and the icon rests.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controls.pressDone(); }, 5000));
    settle();
    ASSERT_EQ(shelf->shown.size(), 1);
    EXPECT_EQ(shelf->shown[0].item, app->state().captures().first());
    QList<QUrl> urls;
    for (const CaptureItem& page : stack)
        urls.append(page.url);
    EXPECT_EQ(shelf->shown[0].stackURLs, urls);
    EXPECT_FALSE(capturing());
}

TEST_F(CaptureDispatchTest, ASingleCaptureIsNeverTakenForASessionShot)
{
    // Repeated capture switched on, but scrolling never repeats: its success goes to the shelf at once.
    delegate->settings().setRepeatCaptureEnabled(true);
    app->capture(CaptureMode::fullScreen);
    // The setting goes off before the engine starts: the engine takes one picture, which must still be
    // shown and must not leave the icon capturing.
    delegate->settings().setRepeatCaptureEnabled(false);
    // The delay passes only after repeat has been turned off, so the engine starts under the new
    // setting.
    timer->advance(160ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shelf->shown.size() == 1; }, 5000));
    EXPECT_FALSE(capturing());
}

} // namespace
} // namespace glimplet
