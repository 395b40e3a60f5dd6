/*
 * Tests AppDelegate on top of ShellFixture, which supplies the defaults, a timer the test advances
 * by hand, analytics, alerts, a shelf, and counters of the popovers and editors made. The tests
 * cover a plain launch into accessory mode with a delayed introduction bubble and a pulsing tray
 * icon, the demonstration arguments, and switching between accessory and regular activation as
 * windows open and close. They also cover the one-time analytics consent question and saving open
 * editors on termination. Every timing check advances the fixture timer, and launch() builds the
 * delegate after the test has set defaults and arguments.
 */
#include "ShellFixture.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QSet>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

class AppDelegateTest : public ShellFixture { };

// Launch and demonstrations

TEST_F(AppDelegateTest, APlainLaunchRecordsTheOpeningStaysInTheTrayAndPointsNewUsersToTheIcon)
{
    // Configuring analytics and enabling it lets launch queue its opening event.
    configureAnalytics();
    analytics->setEnabled(true);
    const int before = analytics->pendingCount();
    AppDelegate& app = launch();

    // Launch queues exactly one event.
    EXPECT_EQ(analytics->pendingCount(), before + 1);
    EXPECT_EQ(app.activationPolicy(), ActivationPolicy::accessory);
    ASSERT_NE(app.statusItem(), nullptr);
    EXPECT_EQ(app.statusItem()->toolTip(), QStringLiteral("Glimplet"));
    ASSERT_NE(app.menuBarIntroductionPopover(), nullptr);
    ASSERT_NE(app.statusItem()->pulse(), nullptr);
    EXPECT_EQ(app.statusItem()->pulse()->objectName(), QStringLiteral("Glimplet.firstUsePulse"));
    EXPECT_EQ(app.statusItem()->pulse()->duration(), 1150);

    // The bubble appears exactly 450 ms after launch: not at 449 ms, but at 450 ms.
    timer->advance(449ms);
    EXPECT_FALSE(app.menuBarIntroductionPopover()->isShown());
    timer->advance(1ms);
    EXPECT_TRUE(app.menuBarIntroductionPopover()->isShown());
}

// Each frame of the pulse sets a tray icon, which the tray host redraws: frames come a few times a second
// and are the same few icons over again, for as long as the bubble waits for an answer.
TEST_F(AppDelegateTest, TheTrayPulseShowsAFewIconsDrawnOnceAFewTimesASecondUntilTheBubbleIsAnswered)
{
    AppDelegate& app = launch();
    StatusItem* item = app.statusItem();
    ASSERT_NE(item->pulse(), nullptr);
    const QSystemTrayIcon* tray = item->systemTrayIcon();
    // The icon's cache key changes whenever a different icon is set, so each change counts as one
    // redraw.
    qint64 shown = tray->icon().cacheKey();
    QSet<qint64> icons { shown };
    int updates = 0;
    qreal faintest = 1;
    // 2000 steps of 1 ms cover two seconds.
    for (int ms = 0; ms < 2000; ++ms) {
        timer->advance(1ms);
        const qint64 now = tray->icon().cacheKey();
        updates += now != shown;
        shown = now;
        icons.insert(now);
        faintest = std::min(faintest, item->alphaValue());
    }
    EXPECT_GE(updates, 5); // it does pulse
    // Between 5 and 20 changes in two seconds, so at most about ten frames a second.
    EXPECT_LE(updates, 2 * 10);
    // The number of distinct icons equals pulseFrameCount, so frames are reused rather than drawn
    // anew.
    EXPECT_EQ(icons.size(), StatusItem::pulseFrameCount);
    // The faintest opacity sits near 0.35, the value of pulseOpacity at mid-cycle.
    EXPECT_NEAR(faintest, 0.35, 0.05);

    // A minute later it still pulses at the same pace, with the same icons.
    updates = 0;
    for (int ms = 0; ms < 2000; ++ms) {
        timer->advance(1ms);
        const qint64 now = tray->icon().cacheKey();
        updates += now != shown;
        shown = now;
        icons.insert(now);
    }
    // A further minute passes and, with the bubble unanswered, the pulse still runs.
    timer->advance(1min);
    EXPECT_TRUE(item->pulse()->isRunning());
    EXPECT_GE(updates, 5);
    EXPECT_EQ(icons.size(), StatusItem::pulseFrameCount);
    EXPECT_TRUE(app.menuBarIntroductionPopover()->isShown());

    // Answering the bubble with false removes the pulse, freezes the icon and restores full
    // opacity.
    app.dismissMenuBarIntroduction(false);
    EXPECT_EQ(item->pulse(), nullptr);
    const qint64 after = tray->icon().cacheKey();
    timer->advance(2s);
    EXPECT_EQ(tray->icon().cacheKey(), after);
    EXPECT_EQ(item->alphaValue(), 1.0);
}

TEST(StatusItem, thePulseOpacityFallsToAThirdAtHalfTimeAndComesBack)
{
    // pulseOpacity takes the fraction of one cycle, from 0 to 1.
    EXPECT_DOUBLE_EQ(StatusItem::pulseOpacity(0), 1.0);
    EXPECT_DOUBLE_EQ(StatusItem::pulseOpacity(0.5), 0.35);
    EXPECT_DOUBLE_EQ(StatusItem::pulseOpacity(1), 1.0);
    // Eased in and out: slow near the ends, symmetric about the middle.
    EXPECT_GT(StatusItem::pulseOpacity(0.1), 0.95);
    EXPECT_NEAR(StatusItem::pulseOpacity(0.25), StatusItem::pulseOpacity(0.75), 1e-9);
}

TEST_F(AppDelegateTest, ClickingTheIconBeforeTheBubbleShowsDismissesItForGoodAndOpensThePopover)
{
    AppDelegate& app = launch();
    QPointer<Popover> bubble = app.menuBarIntroductionPopover();
    ASSERT_TRUE(bubble);

    // Toggled before any time passes, so the bubble has not been shown yet.
    app.toggleStatusPopover();
    EXPECT_EQ(app.menuBarIntroductionPopover(), nullptr);
    // The stored flag is what makes later launches skip the bubble.
    EXPECT_TRUE(defaults.boolValue(AppDelegate::introductionShownKey));
    EXPECT_EQ(app.statusItem()->pulse(), nullptr);
    EXPECT_EQ(app.statusItem()->alphaValue(), 1.0);
    EXPECT_TRUE(app.statusPopover()->popover->isShown());
    timer->advance(1s);
    // The bubble may have been destroyed or only hidden, and either passes.
    EXPECT_TRUE(!bubble || !bubble->isVisible()) << "the delayed show of a dismissed bubble does nothing";

    // The next launch shows no bubble.
    app.statusPopover()->popover->close();
    // Destroying the delegate and launching again reuses the same defaults.
    delegate.reset();
    AppDelegate& again = launch();
    EXPECT_EQ(again.menuBarIntroductionPopover(), nullptr);
    EXPECT_EQ(again.statusItem()->pulse(), nullptr);
}

TEST_F(AppDelegateTest, ThePopoversViewIsMadeWhenItFirstOpensNotAtLaunch)
{
    // Marking the introduction as shown keeps the bubble out of this test.
    defaults.setBool(AppDelegate::introductionShownKey, true);
    AppDelegate& app = launch();
    ASSERT_NE(app.statusItem(), nullptr);
    // popoversMade counts how many times the popover content has been built.
    EXPECT_EQ(popoversMade, 0);

    app.toggleStatusPopover();
    ASSERT_TRUE(app.statusPopover()->popover->isShown());
    EXPECT_EQ(popoversMade, 1);
    EXPECT_NE(app.statusPopover()->popover->content(), nullptr);
    app.toggleStatusPopover();
    app.toggleStatusPopover();
    EXPECT_EQ(popoversMade, 1) << "made once, kept for later openings";
    app.statusPopover()->popover->close();
}

TEST_F(AppDelegateTest, TheBubblesStartButtonOpensThePopoverALittleLater)
{
    AppDelegate& app = launch();
    // True stands for the start button, and the popover opens 120 ms later.
    app.dismissMenuBarIntroduction(true);
    EXPECT_FALSE(app.statusPopover()->popover->isShown());
    timer->advance(119ms);
    EXPECT_FALSE(app.statusPopover()->popover->isShown());
    timer->advance(1ms);
    EXPECT_TRUE(app.statusPopover()->popover->isShown());
    app.statusPopover()->popover->close();
}

// Holds the expected editor count, the shelf show count and the keepOpen flag of the first shelf
// show.
struct DemonstrationCase {
    QStringList arguments;
    int editors;
    int shelfShows;
    bool keepOpen;
};

// Each case launches a fresh application of its own.
class DemonstrationArguments : public ShellFixture,
                               public ::testing::WithParamInterface<DemonstrationCase> { };

TEST_P(DemonstrationArguments, OnlyTheFirstDemonstrationArgumentActsAndEveryOneKeepsTheProgramRegular)
{
    const DemonstrationCase& c = GetParam();
    SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
    configureAnalytics();
    analytics->setEnabled(true);
    const int events = analytics->pendingCount();
    arguments << c.arguments;
    AppDelegate& app = launch();
    // Advancing by zero runs the work posted during launch.
    timer->advance(0ms);

    EXPECT_EQ(app.activationPolicy(), ActivationPolicy::regular);
    EXPECT_EQ(analytics->pendingCount(), events) << "no opening event";
    EXPECT_EQ(app.menuBarIntroductionPopover(), nullptr);
    // With both shelf and editor arguments, the expected result is one editor and no shelf show.
    EXPECT_EQ(int(editorsMade.size()), c.editors);
    EXPECT_EQ(shelf->shown.size(), c.shelfShows);
    if (c.shelfShows > 0) {
        EXPECT_EQ(shelf->shown.first().keepOpen, c.keepOpen);
        EXPECT_EQ(shelf->shown.first().item.url.fileName(), QStringLiteral("Glimplet Demo.png"));
    }
    timer->advance(600ms);
    // The popover shows only when the arguments are exactly "--demo-popover".
    EXPECT_EQ(app.statusPopover()->popover->isShown(),
        c.arguments == QStringList { QStringLiteral("--demo-popover") });
    EXPECT_TRUE(alerts.shown.isEmpty()) << "the demonstration popover never asks for consent";
    app.statusPopover()->popover->close();

    // Windows closing never bring back the tray-only state of a demonstration.
    app.openSettings();
    app.settingsWindowController()->close();
    timer->advance(0ms);
    EXPECT_EQ(app.activationPolicy(), ActivationPolicy::regular);
}

// Three cases: both shelf and editor arguments, shelf alone, and popover alone.
INSTANTIATE_TEST_SUITE_P(AppDelegateTest, DemonstrationArguments,
    ::testing::Values(DemonstrationCase { { QStringLiteral("--demo-shelf"), QStringLiteral("--demo-editor") },
                          1, 0, false },
        DemonstrationCase { { QStringLiteral("--demo-shelf") }, 0, 1, true },
        DemonstrationCase { { QStringLiteral("--demo-popover") }, 0, 0, false }));

// Activation policy

TEST_F(AppDelegateTest, TheProgramIsRegularWhileADocumentWindowIsOpenAndGoesBackOneTurnAfterTheLast)
{
    AppDelegate& app = launch();
    app.dismissMenuBarIntroduction(false);
    const CaptureItem capture = addCapture(QStringLiteral("a.png"));

    app.openSettings();
    EXPECT_EQ(app.activationPolicy(), ActivationPolicy::regular);
    app.openCapture(capture);
    app.settingsWindowController()->close();
    timer->advance(0ms);
    EXPECT_EQ(app.activationPolicy(), ActivationPolicy::regular) << "the editor is still open";

    editorsMade.front()->close();
    EXPECT_TRUE(app.editors().empty());
    // The policy only falls back on the next turn, so a window opened in the same turn keeps the
    // program regular.
    EXPECT_EQ(app.activationPolicy(), ActivationPolicy::regular) << "only on the next turn";
    timer->advance(0ms);
    EXPECT_EQ(app.activationPolicy(), ActivationPolicy::accessory);

    // Closing the last window and opening another on the same turn keeps it regular.
    app.showCaptureLibrary();
    app.captureLibraryWindowController()->close();
    app.openSettings();
    timer->advance(0ms);
    EXPECT_EQ(app.activationPolicy(), ActivationPolicy::regular);
    app.settingsWindowController()->close();
    timer->advance(0ms);

    // The setup panel neither makes the program regular nor keeps it so.
    app.showScreenRecordingSetup();
    // A second call neither changes the policy nor leaves more than the one panel, and closing the
    // panel clears the pointer.
    app.showScreenRecordingSetup();
    EXPECT_EQ(app.activationPolicy(), ActivationPolicy::accessory);
    ASSERT_NE(app.screenRecordingSetup(), nullptr);
    app.screenRecordingSetup()->close();
    EXPECT_EQ(app.screenRecordingSetup(), nullptr);
}

// Consent

TEST_F(AppDelegateTest, TheConsentQuestionComesOnceBeforeThePopoverAndStoresTheAnswer)
{
    configureAnalytics();
    defaults.setBool(AppDelegate::introductionShownKey, true);
    AppDelegate& app = launch();
    // Answer 1 picks the second button, "Continue Without Sharing", so consent is stored as false.
    alerts.answer(1);

    app.toggleStatusPopover();
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].messageText, QStringLiteral("Share usage analytics?"));
    EXPECT_EQ(alerts.shown[0].buttons,
        (QStringList {
            QStringLiteral("Share Usage Analytics"), QStringLiteral("Continue Without Sharing") }));
    EXPECT_TRUE(app.statusPopover()->popover->isShown());
    EXPECT_TRUE(defaults.contains(UsageAnalytics::consentKey));
    EXPECT_FALSE(defaults.boolValue(UsageAnalytics::consentKey));

    app.toggleStatusPopover(); // closes: no question on the way out
    app.toggleStatusPopover();
    EXPECT_EQ(alerts.shown.size(), 1);
    app.statusPopover()->popover->close();
}

TEST_F(AppDelegateTest, WithoutAnAnalyticsProjectNothingIsAskedOrRecorded)
{
    AppDelegate& app = launch();
    app.dismissMenuBarIntroduction(false);
    app.toggleStatusPopover();
    // Without configureAnalytics no question is asked.
    EXPECT_TRUE(alerts.shown.isEmpty());
    app.statusPopover()->popover->close();
}

// Termination

TEST_F(AppDelegateTest, QuittingSavesEveryOpenEditor)
{
    AppDelegate& app = launch();
    app.applicationWillTerminate();
    // With no editors open, termination saves nothing; with two open, it saves each one.
    EXPECT_EQ(editorSaves, 0);
    app.openCapture(addCapture(QStringLiteral("a.png")));
    app.openCapture(addCapture(QStringLiteral("b.png")));
    app.applicationWillTerminate();
    EXPECT_EQ(editorSaves, 2);
}

} // namespace
} // namespace glimplet
