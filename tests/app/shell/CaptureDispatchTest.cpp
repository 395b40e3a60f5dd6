#include "ShellHarness.h"
#include "support/QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

class CaptureDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.defaults.setBool(AppDelegate::introductionShownKey, true);
        h.screens->addDisplay(1, QPointF(0, 0), QSizeF(320, 200), 1, Qt::darkBlue);
        app = &h.launch();
    }

    bool capturing() const
    {
        return app->statusItem()->image().accessibilityDescription == QStringLiteral("Glimplet is capturing");
    }
    FakeAreaSelectionController& areaSelector() const { return *h.overlays->areaSelectors.back(); }
    static AreaSelection selection() { return AreaSelection { 1, QRectF(10, 10, 100, 50), std::nullopt }; }

    ShellHarness h;
    AppDelegate* app = nullptr;
};

TEST_F(CaptureDispatchTest, ACaptureStartsAfterTheDelayWithTheCapturingIconAndItsFileGoesToTheLibraryAndShelf)
{
    app->toggleStatusPopover();
    ASSERT_TRUE(app->statusPopover()->popover->isShown());

    app->capture(CaptureMode::fullScreen);
    EXPECT_FALSE(app->statusPopover()->popover->isShown());
    EXPECT_TRUE(capturing());
    EXPECT_EQ(h.screens->contentRequests, 0);
    h.timer->advance(159ms);
    EXPECT_EQ(h.screens->contentRequests, 0) << "the engine is called no earlier than 0.16 s later";
    h.timer->advance(1ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.shelf->shown.size() == 1; }, 5000));

    EXPECT_FALSE(capturing());
    EXPECT_EQ(app->statusItem()->toolTip(), QStringLiteral("Glimplet"));
    const CaptureItem item = h.shelf->shown[0].item;
    EXPECT_EQ(app->state().captures().first(), item);
    EXPECT_TRUE(QFileInfo::exists(item.url.toLocalFile()));
    EXPECT_TRUE(h.shelf->shown[0].stackURLs.isEmpty());
    EXPECT_FALSE(h.shelf->shown[0].keepOpen);
    EXPECT_EQ(h.shelf->dismissals, 0) << "only a GIF request dismisses the shelf";
}

TEST_F(CaptureDispatchTest, ACancelledCaptureReturnsToRestSilently)
{
    app->capture(CaptureMode::area);
    h.timer->advance(160ms);
    areaSelector().pressEscape();
    EXPECT_FALSE(capturing());
    EXPECT_EQ(app->statusItem()->toolTip(), QStringLiteral("Glimplet"));
    EXPECT_TRUE(h.shelf->shown.isEmpty());
    EXPECT_TRUE(h.alerts.shown.isEmpty());
}

TEST_F(CaptureDispatchTest, FailuresOpenTheSetupPanelForAccessAndAnAlertOtherwise)
{
    h.access->granted = false;
    app->capture(CaptureMode::area);
    h.timer->advance(160ms);
    h.settle();
    EXPECT_NE(app->screenRecordingSetup(), nullptr);
    EXPECT_TRUE(h.alerts.shown.isEmpty());
    EXPECT_FALSE(capturing());

    h.access->granted = true;
    h.screens->captureError = ScreenError { QStringLiteral("The display went away.") };
    app->capture(CaptureMode::fullScreen);
    h.timer->advance(160ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.alerts.shown.isEmpty(); }, 5000));
    EXPECT_EQ(h.alerts.shown[0].messageText, QStringLiteral("Glimplet"));
    EXPECT_FALSE(h.alerts.shown[0].informativeText.isEmpty());
    EXPECT_EQ(h.alerts.shown[0].style, Alert::Style::Warning);
    EXPECT_TRUE(h.shelf->shown.isEmpty());
    EXPECT_FALSE(capturing());
}

TEST_F(CaptureDispatchTest, FailuresWhileAnAlertIsUpNeverNestAnotherAlertAndRepeatsAreDropped)
{
    h.screens->captureError = ScreenError { QStringLiteral("The display went away.") };
    const auto pressAndFail = [&] {
        const int before = h.screens->contentRequests;
        app->capture(CaptureMode::fullScreen);
        h.timer->advance(160ms);
        QTest::qWaitFor([&] { return h.screens->contentRequests > before && !capturing(); }, 2000);
        h.settle();
    };
    int depth = 0;
    int deepest = 0;
    int pressesDuringAlert = 0;
    h.alerts.onShow = [&](const Alert&) {
        ++depth;
        deepest = std::max(deepest, depth);
        // The alert's modal loop still delivers the hot key: a burst of presses, each failing again.
        if (depth == 1 && pressesDuringAlert == 0) {
            for (int i = 0; i < 50; ++i, ++pressesDuringAlert)
                pressAndFail();
            h.screens->captureError = ScreenError { QStringLiteral("Another failure.") };
            pressAndFail();
            pressAndFail();
        }
        --depth;
    };

    pressAndFail();
    EXPECT_EQ(deepest, 1) << "an alert ran inside another";
    // The repeats of the text on screen were dropped; the different one waited for its turn.
    ASSERT_EQ(h.alerts.shown.size(), 2);
    EXPECT_NE(h.alerts.shown[1].informativeText, h.alerts.shown[0].informativeText);

    // Once nothing is up, the next failure is shown again.
    pressAndFail();
    EXPECT_EQ(h.alerts.shown.size(), 3);
    EXPECT_FALSE(capturing());
}

TEST_F(CaptureDispatchTest, WhileAQuickGIFRecordsTheGIFRequestStopsItAndEveryOtherOnlyBeeps)
{
    app->capture(CaptureMode::gif);
    EXPECT_EQ(h.shelf->dismissals, 1);
    EXPECT_EQ(app->statusItem()->toolTip(), QStringLiteral("Quick GIF · Click to stop recording"));
    h.timer->advance(160ms);
    areaSelector().select(selection());
    h.timer->advance(150ms); // the selector leaves the screen before the recording starts
    h.settle();
    ASSERT_FALSE(h.overlays->gifRecorders.empty());
    FakeQuickGIFRecorder& recorder = *h.overlays->gifRecorders.back();
    ASSERT_NE(app->state().captureService().gifRecorder(), nullptr);

    app->capture(CaptureMode::area);
    EXPECT_EQ(h.workspace.beeps, 1);
    EXPECT_EQ(h.overlays->areaSelectors.size(), 1u) << "no new request";
    EXPECT_EQ(app->statusItem()->toolTip(), QStringLiteral("Quick GIF · Click to stop recording"));
    app->toggleStatusPopover();
    EXPECT_EQ(recorder.stopCount, 1) << "the tray icon stops the recording";
    EXPECT_FALSE(app->statusPopover()->popover->isShown());
    app->capture(CaptureMode::gif);
    EXPECT_EQ(recorder.stopCount, 2);
    h.timer->advance(1s);
    EXPECT_EQ(h.overlays->areaSelectors.size(), 1u);

    const QString gif = h.capturesFolder() + QStringLiteral("/clip.gif");
    h.writeImage(gif, QSize(20, 20), "GIF");
    recorder.complete(QUrl::fromLocalFile(gif));
    ASSERT_EQ(h.shelf->shown.size(), 1);
    EXPECT_EQ(h.shelf->shown[0].item.url.fileName(), QStringLiteral("clip.gif"));
    EXPECT_EQ(app->statusItem()->toolTip(), QStringLiteral("Glimplet"));
}

TEST_F(CaptureDispatchTest, ARepeatedSessionStacksItsShotsAndShowsTheStackWhenItEnds)
{
    h.delegate->settings().setRepeatCaptureEnabled(true);
    app->capture(CaptureMode::area);
    h.timer->advance(160ms);
    areaSelector().select(selection());
    h.settle();
    ASSERT_FALSE(h.overlays->repeatedControls.empty());
    FakeRepeatedCaptureControls& controls = *h.overlays->repeatedControls.back();
    const std::optional<QUuid> session = app->state().captureService().repeatedSessionID();
    ASSERT_TRUE(session);

    auto shoot = [&] {
        const qsizetype before = app->state().captures().size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return controls.pressTakeScreenshot(); }, 5000));
        h.timer->advance(1s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->state().captures().size() == before + 1; }, 5000));
    };
    // The session may take its first shot by itself.
    h.timer->advance(1s);
    h.settle();
    while (app->state().captures().size() < 3)
        shoot();
    EXPECT_TRUE(capturing()) << "the session goes on";
    EXPECT_TRUE(h.shelf->shown.isEmpty());
    const QList<CaptureItem> stack = app->state().stackItems(app->state().captures().first());
    EXPECT_EQ(stack.size(), 3);

    ASSERT_TRUE(QTest::qWaitFor([&] { return controls.pressDone(); }, 5000));
    h.settle();
    ASSERT_EQ(h.shelf->shown.size(), 1);
    EXPECT_EQ(h.shelf->shown[0].item, app->state().captures().first());
    QList<QUrl> urls;
    for (const CaptureItem& page : stack)
        urls.append(page.url);
    EXPECT_EQ(h.shelf->shown[0].stackURLs, urls);
    EXPECT_FALSE(capturing());
}

TEST_F(CaptureDispatchTest, ASingleCaptureIsNeverTakenForASessionShot)
{
    // Repeated capture switched on, but scrolling never repeats: its success goes to the shelf at once.
    h.delegate->settings().setRepeatCaptureEnabled(true);
    app->capture(CaptureMode::fullScreen);
    // The setting goes off before the engine starts: the engine takes one picture, which must still be
    // shown and must not leave the icon capturing.
    h.delegate->settings().setRepeatCaptureEnabled(false);
    h.timer->advance(160ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.shelf->shown.size() == 1; }, 5000));
    EXPECT_FALSE(capturing());
}

} // namespace
} // namespace glimplet
