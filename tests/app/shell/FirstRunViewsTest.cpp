/*
 * Tests two first-run views. One is the menu bar introduction bubble, whose start button and
 * pulsing ring run on a FakeTimer. The other is the screen recording setup view, which names the
 * program, asks the workspace for its icon and reveals its file.
 */
#include "app/shell/FrameLoop.h"
#include "app/shell/MenuBarIntroductionView.h"
#include "app/shell/ScreenRecordingSetupView.h"

#include "support/FakeTimer.h"
#include "support/FakeWorkspace.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace glimplet;

TEST(MenuBarIntroductionView, theButtonReportsEachClickAndTheRingPulsesOnceShown)
{
    int starts = 0;
    FakeTimer timer;
    // The callback counts presses. The bubble stays up after each one, since closing it is left to
    // the host.
    MenuBarIntroductionView view([&] { ++starts; }, timer);
    EXPECT_EQ(view.size(), QSize(238, 82));
    EXPECT_EQ(view.startButton()->text(), "Glimplet lives here");
    EXPECT_FALSE(view.pulsing());
    view.show();
    EXPECT_TRUE(view.pulsing());
    QTest::mouseClick(view.startButton(), Qt::LeftButton);
    QTest::mouseClick(view.startButton(), Qt::LeftButton);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(view.isVisible()); // the host closes the bubble, not the view

    using Ring = MenuBarIntroductionView::Ring;
    // Ring endpoints: at progress 0 the diameter is 32 and the opacity 0.42; at progress 1 they
    // are 46 and 0.08.
    for (const auto& [progress, expected] :
        { std::pair { 0.0, Ring { 32, 0.42 } }, std::pair { 1.0, Ring { 46, 0.08 } } }) {
        const Ring ring = MenuBarIntroductionView::ringAt(progress);
        EXPECT_NEAR(ring.diameter, expected.diameter, 1e-9) << progress;
        EXPECT_NEAR(ring.opacity, expected.opacity, 1e-9) << progress;
    }
    const Ring half = MenuBarIntroductionView::ringAt(0.5);
    // A linear ring would be at 39 at half time; being past it shows an ease-out curve.
    EXPECT_GT(half.diameter, 39); // eased out: past the middle at half time
    EXPECT_LT(half.opacity, 0.25);
}

// The bubble stays up until the user answers it, possibly for hours: its ring is redrawn a few times a
// second from pictures drawn once, for a few cycles each time it is shown, and nothing runs while hidden.
TEST(MenuBarIntroductionView, theRingRepaintsAFewTimesPerCycleOnlyWhileShown)
{
    FakeTimer timer;
    MenuBarIntroductionView view([] {}, timer);
    QWidget* beacon = nullptr;
    // The beacon is taken as the last child widget that is not the start button.
    for (QWidget* child : view.findChildren<QWidget*>())
        if (child != view.startButton())
            beacon = child;
    ASSERT_NE(beacon, nullptr);
    int paints = 0;
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* count)
            : count(count)
        { }
        // Counts paint events without consuming them, so painting goes on as normal.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter(&paints);
    beacon->installEventFilter(&counter);

    EXPECT_EQ(timer.pendingCount(), 0);
    view.show();
    QCoreApplication::processEvents();
    // Resets the count after the paints that showing triggers, so only timer-driven repaints are
    // counted.
    paints = 0;
    // Two cycles, looked at every 5 ms.
    for (int step = 0; step < 2 * MenuBarIntroductionView::kPulseMilliseconds / 5; ++step) {
        timer.advance(std::chrono::milliseconds(5));
        QCoreApplication::processEvents();
    }
    // Over two pulse cycles there are at least one cycle's frames and at most two cycles' frames
    // plus one.
    EXPECT_GE(paints, MenuBarIntroductionView::kPulseFrames); // it does pulse
    EXPECT_LE(paints, 2 * MenuBarIntroductionView::kPulseFrames + 1);

    view.hide();
    EXPECT_FALSE(view.pulsing());
    // Hiding cancels the pending wake-up; showing again schedules exactly one.
    EXPECT_EQ(timer.pendingCount(), 0);
    view.show();
    EXPECT_TRUE(view.pulsing());
    EXPECT_EQ(timer.pendingCount(), 1);

    // While shown it goes on pulsing, one wake-up per frame.
    timer.advance(std::chrono::minutes(1));
    EXPECT_TRUE(view.pulsing());
    EXPECT_EQ(timer.pendingCount(), 1);
}

TEST(ScreenRecordingSetupView, namesTheProgramAndRevealsItsFile)
{
    // The directory and the .app or .AppImage suffix are dropped. A bare file name, including one
    // starting with a dot, is kept whole.
    const std::pair<const char*, const char*> names[] = {
        { "/Applications/Name.app", "Name" },
        { "/usr/bin/glimplet", "glimplet" },
        { "/opt/Glimplet/Glimplet.AppImage", "Glimplet" },
        { "/home/me/.local/bin/.hidden", ".hidden" },
    };
    for (const auto& [path, name] : names)
        EXPECT_EQ(ScreenRecordingSetupView::applicationName(QUrl::fromLocalFile(QString::fromUtf8(path))),
            QString::fromUtf8(name));

    FakeWorkspace workspace;
    const QUrl app = QUrl::fromLocalFile("/opt/Glimplet/Glimplet.app");
    ScreenRecordingSetupView view(app, workspace);
    EXPECT_EQ(view.size(), QSize(445, 256));
    EXPECT_EQ(view.findChild<QLabel*>("applicationName")->text(), "Glimplet");
    EXPECT_TRUE(view.findChild<QWidget*>("applicationTile")->accessibleName().startsWith("Glimplet"));
    EXPECT_TRUE(view.findChild<QLabel*>("instructions")->wordWrap());
    // Building the view asks the workspace for the program's icon once, by local path.
    EXPECT_EQ(workspace.iconRequests, QStringList { "/opt/Glimplet/Glimplet.app" });
    view.show();
    QTest::mouseClick(view.findChild<QPushButton*>("showInFiles"), Qt::LeftButton);
    // The "showInFiles" button reveals the program's own path.
    EXPECT_EQ(workspace.revealed, (QList<QStringList> { { "/opt/Glimplet/Glimplet.app" } }));
}
