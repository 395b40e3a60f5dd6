/*
 * Runs the capture service end to end through the harness, with one flow per test: full screen,
 * area, window, scrolling and repeated-capture sessions. Each test sets up displays and windows,
 * starts a capture and drives the overlay the service opened. It advances the timer past the pause
 * the service takes before shooting, then checks the described answers, the requests the screen
 * source recorded and the file written. Timing checks step to one millisecond before each pause
 * and then onto it: 150 ms after a selector or countdown, 120 ms after the window picker. This
 * shows that no shot is taken early.
 */
#include "CaptureFlowHarness.h"
#include "capture/encoding/CaptureFile.h"
#include "capture/service/NullCaptureOverlays.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

// A failed result gives a null image, so later size checks fail instead of crashing.
QImage readCapture(const CaptureResult& result)
{
    if (!result)
        return {};
    return QImage(result->toLocalFile());
}

// A display picture with four coloured quarters, so crops and orientation show.
QImage quarters(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::blue);
    painter.fillRect(0, h, w, size.height() - h, Qt::green);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::white);
    return picture;
}

class CaptureFlowsTest : public ::testing::Test {
protected:
    CaptureFlowHarness h;
};

TEST_F(CaptureFlowsTest, FullScreenOfTheOnlyDisplayWritesItsPixelsAtItsScale)
{
    // 800 × 600 points at scale 2 make a 1600 × 1200 picture.
    h.screens->addDisplay(1, QPointF(0, 0), QSizeF(800, 600), 2);
    h.screens->displayPictures[1] = quarters(QSize(1600, 1200));
    Answers answers;
    h.capture(CaptureMode::fullScreen, answers);

    ASSERT_EQ(answers.described(), std::vector<std::string> { "ok" });
    EXPECT_TRUE(h.overlays->displaySelectors.empty()) << "one display needs no picker";
    EXPECT_EQ(
        answers.results[0]->toLocalFile(), h.capturesFolder() + "/" + captureFileName(h.clock->wallNow()));
    const QImage image = readCapture(answers.results[0]);
    ASSERT_EQ(image.size(), QSize(1600, 1200));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1590, 1190), QColor(Qt::white));
    // Dots per metre × 0.0254 gives dots per inch: scale 2 over a base of 72 is 144.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 144, 0.5);

    ASSERT_EQ(h.screens->captures.size(), 1u);
    const auto& [filter, configuration] = h.screens->captures[0];
    EXPECT_EQ(filter.kind, ContentFilter::Kind::display);
    EXPECT_TRUE(filter.leavesNothingOut());
    EXPECT_TRUE(configuration.showsCursor);
    // No source rect means the whole display is captured.
    EXPECT_FALSE(configuration.sourceRect.has_value());
}

TEST_F(CaptureFlowsTest, FullScreenReadsTheWindowListOnceAndAgainOnlyAfterACountdown)
{
    h.addDisplays(1);
    Answers straight;
    h.capture(CaptureMode::fullScreen, straight);
    ASSERT_EQ(straight.described(), std::vector<std::string> { "ok" });
    // A straight shot reads the window and display list once.
    EXPECT_EQ(h.screens->contentRequests, 1);

    // What changed during the countdown counts: the list read before it is not used.
    h.settings.setCaptureTimerEnabled(true);
    h.settings.setCaptureTimerSeconds(3);
    Answers timed;
    h.capture(CaptureMode::fullScreen, timed);
    ASSERT_EQ(h.overlays->countdowns.size(), 1u);
    // The displays are removed during the countdown; because the list is read again afterwards,
    // the capture fails.
    h.screens->content.displays.clear();
    h.countdown().runOut();
    h.timer->advance(150ms);
    EXPECT_EQ(timed.described(),
        std::vector<std::string> { "failed: The selected display is no longer connected." });
    // Three reads in all: one for the straight shot, then one before and one after the countdown.
    EXPECT_EQ(h.screens->contentRequests, 3);
}

TEST_F(CaptureFlowsTest, FullScreenWithTwoDisplaysOffersSmallPreviewsAndTakesTheChosenOne)
{
    h.screens->addDisplay(1, QPointF(0, 0), QSizeF(1440, 900), 1, Qt::red);
    h.screens->addDisplay(2, QPointF(1440, 0), QSizeF(1080, 1920), 1, Qt::blue);
    Answers answers;
    h.capture(CaptureMode::fullScreen, answers);

    const auto& previews = h.display().previews;
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].id, 1u);
    EXPECT_EQ(previews[0].number, 1);
    EXPECT_EQ(previews[0].bounds, QRectF(0, 0, 1440, 900));
    // Previews fit within 640 × 640: 1440 × 900 scaled by 640/1440 is 640 × 400, and the portrait
    // 1080 × 1920 scaled by 640/1920 is 360 × 640.
    EXPECT_EQ(previews[0].image.size(), QSize(640, 400));
    EXPECT_EQ(previews[1].id, 2u);
    EXPECT_EQ(previews[1].number, 2);
    EXPECT_EQ(previews[1].image.size(), QSize(360, 640));
    for (const auto& [filter, configuration] : h.screens->captures)
        EXPECT_FALSE(configuration.showsCursor) << "previews leave the pointer out";
    EXPECT_TRUE(answers.results.empty());

    // The picture waits until the picker has left the screen and the windows below have repainted.
    const std::size_t previewShots = h.screens->captures.size();
    h.display().pick(2);
    // Picking first waits once for the hidden overlay windows, then for the 150 ms pause.
    EXPECT_EQ(h.screens->hiddenWindowWaits, 1);
    h.timer->advance(149ms);
    EXPECT_EQ(h.screens->captures.size(), previewShots);
    h.timer->advance(1ms);
    ASSERT_EQ(answers.described(), std::vector<std::string> { "ok" });
    const QImage image = readCapture(answers.results[0]);
    EXPECT_EQ(image.size(), QSize(1080, 1920));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(CaptureFlowsTest, ADisplayWhosePreviewFailsIsStillOffered)
{
    h.addDisplays(2);
    h.screens->captureError = ScreenError { QStringLiteral("The screen could not be read.") };
    Answers answers;
    h.capture(CaptureMode::fullScreen, answers);
    ASSERT_EQ(h.display().previews.size(), 2u);
    // A failed preview is a null image, but its display is still listed with its number.
    EXPECT_TRUE(h.display().previews[0].image.isNull());
    EXPECT_EQ(h.display().previews[1].number, 2);

    h.screens->captureError.reset();
    h.display().pick(1);
    h.timer->advance(150ms);
    EXPECT_EQ(answers.described(), std::vector<std::string> { "ok" });
}

TEST_F(CaptureFlowsTest, DisplaysThatGoAwayFailWithTheirOwnWords)
{
    h.addDisplays(2);
    Answers fullScreen;
    h.capture(CaptureMode::fullScreen, fullScreen);
    h.screens->content.displays.pop_back(); // display 2 unplugged after the previews
    h.display().pick(2);
    h.timer->advance(150ms);
    EXPECT_EQ(fullScreen.described(),
        std::vector<std::string> { "failed: The selected display is no longer connected." });

    Answers area;
    h.capture(CaptureMode::area, area);
    // The selection names display 2, which is gone by now.
    h.area().select({ 2, QRectF(0, 0, 10, 10), std::nullopt });
    h.timer->advance(150ms);
    EXPECT_EQ(area.described(),
        std::vector<std::string> { "failed: Glimplet could not find the selected display." });

    // With no displays, full screen fails at once without any picker.
    h.screens->content.displays.clear();
    Answers none;
    h.capture(CaptureMode::fullScreen, none);
    EXPECT_EQ(none.described(),
        std::vector<std::string> { "failed: Glimplet could not find a display to capture." });
}

TEST_F(CaptureFlowsTest, RegionSizeFollowsTheScaleOrTheExactSize)
{
    struct Case {
        qreal scale;
        QRectF sourceRect;
        std::optional<QSize> exact;
        QSize expected;
    };
    // Each extent is multiplied by the scale and rounded, with scales below 1 counted as 1 and at
    // least 1 pixel. So 100.25 × 2 = 200.5 rounds to 201. At scale 0.5, 100.25 gives 100 and 50.5
    // gives 51, while 0.2 and 0.4 round to 0 and become 1. An exact size overrides all of this.
    const Case cases[] = {
        { 2, QRectF(10, 10, 100.25, 50.5), std::nullopt, QSize(201, 101) },
        { 2, QRectF(10, 10, 100.25, 50.5), QSize(640, 480), QSize(640, 480) },
        { 0.5, QRectF(0, 0, 100.25, 50.5), std::nullopt, QSize(100, 51) }, // below 1 counts as 1
        { 1, QRectF(0, 0, 0.2, 0.4), std::nullopt, QSize(1, 1) },
    };
    h.screens->addDisplay(1, QPointF(0, 0), QSizeF(400, 300), 1);
    for (const Case& c : cases) {
        // The scale of the same display is changed in place between cases.
        h.screens->content.displays[0].scale = c.scale;
        Answers answers;
        h.capture(CaptureMode::area, answers);
        h.area().select({ 1, c.sourceRect, c.exact });
        h.timer->advance(150ms);
        ASSERT_EQ(answers.described(), std::vector<std::string> { "ok" }) << c.scale;
        const auto& configuration = h.screens->captures.back().second;
        EXPECT_EQ(QSize(configuration.width, configuration.height), c.expected) << c.scale;
        EXPECT_EQ(configuration.sourceRect, c.sourceRect);
        EXPECT_EQ(readCapture(answers.results[0]).size(), c.expected);
    }
}

TEST_F(CaptureFlowsTest, RegionCaptureCutsTheSelectedArea)
{
    h.screens->addDisplay(1, QPointF(0, 0), QSizeF(200, 100), 1);
    h.screens->displayPictures[1] = quarters(QSize(200, 100));
    Answers answers;
    h.capture(CaptureMode::area, answers);
    EXPECT_EQ(h.screens->hiddenWindowWaits, 0);
    // A 20 × 20 square around (100, 50), the corner where the quarters meet, so each corner of the
    // crop falls in a different quarter.
    h.area().select({ 1, QRectF(90, 40, 20, 20), std::nullopt });
    // Not in the same moment as the selector is hidden: the screen shows what it covered only once the
    // server has taken it away and the windows below have repainted.
    EXPECT_EQ(h.screens->hiddenWindowWaits, 1);
    h.timer->advance(149ms);
    EXPECT_TRUE(h.screens->captures.empty());
    h.timer->advance(1ms);
    const QImage image = readCapture(answers.results.at(0));
    ASSERT_EQ(image.size(), QSize(20, 20));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(17, 2), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(2, 17), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(17, 17), QColor(Qt::white));
}

// Which windows a display image leaves out: the desktop (when asked) but not the desktop program's
// titled windows, and the program's own windows only in repeated shots.
TEST_F(CaptureFlowsTest, ContentFilterLeavesOutTheDesktopAndInRepeatedShotsOurOwnWindows)
{
    h.addDisplays(1);
    const ShareableApplication files { 50, QStringLiteral("pcmanfm"), QStringLiteral("PCManFM") };
    const ShareableApplication own { CaptureFlowHarness::kOwnProcess, QStringLiteral("glimplet"),
        QStringLiteral("Glimplet") };
    const auto add
        = [&](quint32 id, QString title, WindowKind kind, std::optional<ShareableApplication> app) {
              ShareableWindow window;
              window.windowID = id;
              window.title = title;
              window.kind = kind;
              window.windowLayer = windowLayerOf(kind);
              window.isOnScreen = true;
              window.frame = QRectF(0, 0, 300, 200);
              window.owningApplication = app;
              h.screens->addWindow(window);
          };
    add(1, QStringLiteral("Home"), WindowKind::normal, files);
    add(2, QStringLiteral(" \t"), WindowKind::normal, files);
    add(3, QStringLiteral("pcmanfm"), WindowKind::desktop, files);
    add(4, QStringLiteral("Shelf"), WindowKind::utility, own);
    add(5, QString(), WindowKind::desktop, std::nullopt);

    struct Case {
        bool hideDesktopIcons;
        bool repeated;
        std::vector<ShareableApplication> excluded;
        std::vector<quint32> excepted;
        std::vector<quint32> excludedWindows;
    };
    // When desktop icons are hidden, the file manager is excluded, but its titled normal window 1
    // is excepted. The blank-titled window 2 and the desktop-kind window 3 stay excluded with it.
    // Window 5, a desktop window with no owner, is excluded by id. Repeated sessions also exclude
    // the service's own process.
    const Case cases[] = {
        { false, false, {}, {}, {} },
        { true, false, { files }, { 1 }, { 5 } },
        { false, true, { own }, {}, {} },
        { true, true, { files, own }, { 1 }, { 5 } },
    };
    const AreaSelection selection { 1, QRectF(0, 0, 50, 50), std::nullopt };
    for (const Case& c : cases) {
        h.settings.setHideDesktopIconsInCaptures(c.hideDesktopIcons);
        h.settings.setRepeatCaptureEnabled(c.repeated);
        Answers answers;
        h.capture(CaptureMode::area, answers);
        h.area().select(selection);
        h.timer->advance(150ms);
        if (c.repeated)
            h.panel().pressTakeScreenshot();
        ASSERT_EQ(answers.described(), std::vector<std::string> { "ok" });
        const ContentFilter& filter = h.screens->captures.back().first;
        EXPECT_EQ(filter.excludedApplications, c.excluded) << c.hideDesktopIcons << c.repeated;
        EXPECT_EQ(filter.exceptingWindows, c.excepted) << c.hideDesktopIcons << c.repeated;
        EXPECT_EQ(filter.excludedWindows, c.excludedWindows) << c.hideDesktopIcons << c.repeated;
        // Ends any session, so the next case starts a fresh capture.
        h.service->cancelPendingCapture();
    }
}

TEST_F(CaptureFlowsTest, AScrollingCaptureHasNoCountdownEvenWithTheTimerOn)
{
    h.addDisplays(1);
    h.settings.setCaptureTimerEnabled(true);
    h.settings.setCaptureTimerSeconds(3);
    Answers answers;
    h.capture(CaptureMode::scrolling, answers);
    const AreaSelection selection { 1, QRectF(20, 30, 400, 300), std::nullopt };
    h.area().select(selection);
    // Only the moment the selector needs to leave the screen: the first frame must not show it.
    h.timer->advance(150ms);
    EXPECT_TRUE(h.overlays->countdowns.empty());
    ASSERT_EQ(h.overlays->scrollingControllers.size(), 1u);
    FakeScrollingCaptureController& scrolling = *h.overlays->scrollingControllers.front();
    ASSERT_TRUE(scrolling.started);
    // started holds the selection the scrolling capture was given.
    EXPECT_EQ(scrolling.started->first, selection);
    scrolling.complete(QUrl::fromLocalFile(h.capturesFolder() + QStringLiteral("/tall.png")));
    EXPECT_EQ(answers.described(), std::vector<std::string> { "ok" });
    EXPECT_EQ(
        h.events, (std::vector<std::string> { "scrolling started timer", "scrolling completed timer" }));
}

TEST_F(CaptureFlowsTest, WindowPickTakesThatWindowAloneAfterAShortPause)
{
    h.screens->addDisplay(1, QPointF(0, 0), QSizeF(1920, 1080), 2);
    const auto other = [](quint32 id, QRectF frame) {
        ShareableWindow window;
        window.windowID = id;
        window.title = QStringLiteral("Window %1").arg(id);
        window.frame = frame;
        window.isOnScreen = true;
        window.owningApplication = ShareableApplication { 60 + id, QStringLiteral("app%1").arg(id), {} };
        return window;
    };
    h.screens->addWindow(other(1, QRectF(0, 0, 500, 400))); // front-most
    ShareableWindow own = other(2, QRectF(0, 0, 500, 400));
    // Window 2 belongs to the service's own process.
    own.owningApplication->processID = CaptureFlowHarness::kOwnProcess;
    h.screens->addWindow(own);
    h.screens->addWindow(other(3, QRectF(0, 0, 79, 400))); // too narrow
    h.screens->addWindow(other(4, QRectF(100, 100, 300, 200)));
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    h.screens->windowPictures[4] = picture;

    Answers answers;
    h.capture(CaptureMode::window, answers);
    const auto& offered = h.window().shareableWindows();
    // Only windows 1 and 4 are offered: window 2 is the service's own and window 3, 79 wide, is
    // left out.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].windowID, 1u);
    EXPECT_EQ(offered[1].windowID, 4u);

    const std::size_t before = h.screens->captures.size();
    // Index 1 of the offered list is window 4.
    h.window().pick(1);
    EXPECT_EQ(h.screens->hiddenWindowWaits, 1);
    // The pause after the window picker is 120 ms, shorter than the 150 ms after other selectors.
    h.timer->advance(119ms);
    EXPECT_EQ(h.screens->captures.size(), before) << "the picker's panels need a moment to leave";
    h.timer->advance(1ms);
    ASSERT_EQ(answers.described(), std::vector<std::string> { "ok" });
    const auto& [filter, configuration] = h.screens->captures.back();
    EXPECT_EQ(filter.kind, ContentFilter::Kind::window);
    EXPECT_EQ(filter.windowID, 4u);
    // 300 × 200 points at display scale 2 give 600 × 400 pixels.
    EXPECT_EQ(QSize(configuration.width, configuration.height), QSize(600, 400));
    EXPECT_TRUE(configuration.showsCursor);
    const QImage image = readCapture(answers.results[0]);
    EXPECT_EQ(image.size(), QSize(600, 400));
    EXPECT_EQ(image.pixelColor(300, 200), QColor(Qt::magenta));
}

TEST_F(CaptureFlowsTest, WindowCaptureWithTheTimerWaitsForPickCountdownAndPause)
{
    h.addDisplays(1);
    h.addWindow();
    h.settings.setCaptureTimerEnabled(true);
    h.settings.setCaptureTimerSeconds(5);
    Answers answers;
    h.capture(CaptureMode::window, answers);
    h.window().pick(0);
    // With the timer on, the countdown starts only after the 120 ms pause that follows the pick.
    EXPECT_TRUE(h.overlays->countdowns.empty());
    h.timer->advance(120ms);
    ASSERT_EQ(h.overlays->countdowns.size(), 1u);
    EXPECT_EQ(h.countdown().seconds, 5);
    const std::size_t before = h.screens->captures.size();
    h.countdown().runOut();
    // After the countdown runs out, a further 150 ms passes before the shot.
    h.timer->advance(149ms);
    EXPECT_EQ(h.screens->captures.size(), before);
    h.timer->advance(1ms);
    EXPECT_EQ(answers.described(), std::vector<std::string> { "ok" });
}

TEST_F(CaptureFlowsTest, WindowCaptureWithoutCandidatesOrWithAPickerUpFails)
{
    h.addDisplays(1);
    Answers none;
    h.capture(CaptureMode::window, none);
    // With no windows on the display, the picker is never made.
    EXPECT_EQ(none.described(),
        std::vector<std::string> { "failed: Glimplet could not find a window to capture." });

    h.screens->contentError = ScreenError { QStringLiteral("The window list could not be read.") };
    Answers broken;
    h.capture(CaptureMode::window, broken);
    // The screen source's error message is passed through unchanged.
    EXPECT_EQ(broken.described(), std::vector<std::string> { "failed: The window list could not be read." });
}

TEST_F(CaptureFlowsTest, DeniedScreenAccessIsReportedAfterAskingOnce)
{
    h.addDisplays(1);
    h.access->granted = false;
    Answers denied;
    h.capture(CaptureMode::area, denied);
    EXPECT_EQ(denied.described(), std::vector<std::string> { "denied" });
    // Access is requested once; when it is still refused, the flow answers denied before any
    // selector opens.
    EXPECT_EQ(h.access->requestCalls, 1);
    EXPECT_TRUE(h.overlays->areaSelectors.empty());
    EXPECT_EQ(h.events, (std::vector<std::string> { "area started", "area failed" }));

    // This time the request grants access, so the selector opens.
    h.access->grantedAfterRequest = true;
    Answers granted;
    h.capture(CaptureMode::area, granted);
    EXPECT_EQ(h.overlays->areaSelectors.size(), 1u);
}

TEST_F(CaptureFlowsTest, ACapturesFolderThatCannotBeMadeFailsTheLaunch)
{
    // A plain file sits where the captures folder's parent must be, so the folder cannot be
    // created.
    QFile blocker(h.folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CaptureService service(
        h.settings, h.environment(), *h.overlays, blocker.fileName() + QStringLiteral("/Captures"));
    std::vector<CaptureResult> results;
    service.capture(CaptureMode::area, [&](CaptureResult result) { results.push_back(result); });
    // The failure is reported synchronously, inside the capture call.
    ASSERT_EQ(results.size(), 1u);
    ASSERT_FALSE(results[0].has_value());
    EXPECT_EQ(results[0].error().kind(), CaptureError::Kind::launchFailed);
    EXPECT_TRUE(
        results[0].error().message().startsWith(QStringLiteral("Glimplet could not start capture: ")));
}

TEST_F(CaptureFlowsTest, CapturesOfTheSameSecondKeepBothFiles)
{
    h.addDisplays(1);
    Answers first;
    Answers second;
    h.capture(CaptureMode::fullScreen, first);
    h.capture(CaptureMode::fullScreen, second);
    ASSERT_EQ(first.described(), std::vector<std::string> { "ok" });
    ASSERT_EQ(second.described(), std::vector<std::string> { "ok" });
    const QString name = captureFileName(h.clock->wallNow());
    // The second capture in the same second gets " 2" before the extension.
    const QString numbered = QString(name).replace(QStringLiteral(".png"), QStringLiteral(" 2.png"));
    EXPECT_EQ(first.results[0]->toLocalFile(), h.capturesFolder() + "/" + name);
    EXPECT_EQ(second.results[0]->toLocalFile(), h.capturesFolder() + "/" + numbered);
    // Sorted by name, " 2.png" comes before ".png" because a space sorts before a dot.
    EXPECT_EQ(h.capturedFiles(), (QStringList { numbered, name }));
}

TEST_F(CaptureFlowsTest, NothingIsReportedOnceTheServiceIsGone)
{
    h.addDisplays(1);
    h.addWindow();
    // Replies are held, so the window list is still pending when the service goes away.
    h.screens->holdReplies = true;
    Answers window;
    h.capture(CaptureMode::window, window);

    h.service.reset();
    // The held reply is released only after the reset, so it must find no service and open no
    // picker.
    h.screens->release();
    h.settle();
    h.timer->advance(1s);
    EXPECT_TRUE(window.results.empty());
    EXPECT_TRUE(h.overlays->windowSelectors.empty());
}

TEST_F(CaptureFlowsTest, AServiceThatGoesAwayTakesItsOverlaysWithIt)
{
    h.addDisplays(1);
    Answers area;
    h.capture(CaptureMode::area, area);
    ASSERT_TRUE(h.area().panelsShown);
    h.service.reset();
    // Destroying the service takes down every overlay it showed, without sending an answer.
    EXPECT_FALSE(h.overlays->anythingShown());
    EXPECT_TRUE(area.results.empty());
}

// Until real overlays are put in, every flow still ends: selectors report that they could not be shown.
TEST_F(CaptureFlowsTest, WithoutOverlaysEveryFlowEndsWithAnAnswer)
{
    h.addDisplays(2);
    h.addWindow();
    // Static, so it is still alive when the fixture destroys the service after this test body
    // returns.
    static NullCaptureOverlays none;
    h.service = std::make_unique<CaptureService>(h.settings, h.environment(), none, h.capturesFolder());
    h.settings.setCaptureTimerEnabled(true);

    const auto answersOf = [&](CaptureMode mode) {
        Answers answers;
        h.capture(mode, answers);
        h.timer->advance(1s);
        return answers.described();
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(answersOf(CaptureMode::area), Texts { "failed: Glimplet could not show the area selector." });
    EXPECT_EQ(
        answersOf(CaptureMode::window), Texts { "failed: Glimplet could not show the window selector." });
    // Full screen on two displays needs the display picker, so without one the flow ends as
    // cancelled.
    EXPECT_EQ(answersOf(CaptureMode::fullScreen), Texts { "cancelled" });
    EXPECT_EQ(answersOf(CaptureMode::gif), Texts { "failed: Glimplet could not show the area selector." });
    h.settings.setRepeatCaptureEnabled(true);
    // With one display left there is no picker, but the repeated session has no panel, so it ends
    // cancelled.
    h.screens->content.displays.pop_back();
    EXPECT_EQ(answersOf(CaptureMode::fullScreen), Texts { "cancelled" }) << "a session without a panel ends";
    EXPECT_EQ(h.service->activeCaptureID(), std::nullopt);
}

// ---- Repeated-capture sessions ----

TEST_F(CaptureFlowsTest, AWindowSessionPutsItsPanelOnTheDisplayUnderThePointer)
{
    h.addDisplays(2);
    h.addWindow(77, QRectF(100, 100, 400, 300)); // on display 1
    h.settings.setRepeatCaptureEnabled(true);

    struct Case {
        QPointF pointer;
        quint32 display;
        QRectF region;
    };
    // The region is the window frame in the panel display's coordinates: 100 - 1920 = -1820 on
    // display 2.
    const Case cases[] = {
        { QPointF(2000, 500), 2, QRectF(100 - 1920, 100, 400, 300) },
        { QPointF(-50, -50), 1, QRectF(100, 100, 400, 300) }, // off every screen: the main display
    };
    for (const Case& c : cases) {
        // The pointer position decides which display gets the panel.
        h.displays.pointer = c.pointer;
        Answers answers;
        h.capture(CaptureMode::window, answers);
        h.window().pick(0);
        ASSERT_TRUE(h.panel().display.has_value());
        EXPECT_EQ(h.panel().display->displayID, c.display);
        EXPECT_EQ(h.panel().region, c.region);
    }
}

TEST_F(CaptureFlowsTest, ShotsOfASessionGetTheirOwnNamesAndFailedShotsKeepTheSessionOpen)
{
    h.addDisplays(1);
    h.addWindow();
    h.settings.setRepeatCaptureEnabled(true);
    Answers answers;
    h.capture(CaptureMode::window, answers);
    h.window().pick(0);
    ASSERT_TRUE(h.panel().pressTakeScreenshot());
    ASSERT_TRUE(h.panel().pressTakeScreenshot());
    ASSERT_EQ(answers.described(), (std::vector<std::string> { "ok", "ok" }));
    const QString stem = captureFileName(h.clock->wallNow()).chopped(4);
    const QStringList files = h.capturedFiles();
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files)
        EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(stem) + "-[0-9A-F]{8}\\.png$")
                        .match(file)
                        .hasMatch())
            << file.toStdString();
    EXPECT_EQ(h.panel().model().urls().size(), 2);

    // The window closes: the panel says so, stays, and Done still ends the session.
    h.screens->content.windows.clear();
    ASSERT_TRUE(h.panel().pressTakeScreenshot());
    EXPECT_EQ(h.panel().model().error(), QStringLiteral("The selected window is no longer available."));
    EXPECT_FALSE(h.panel().model().busy());
    EXPECT_TRUE(h.panel().panelShown);
    EXPECT_EQ(answers.results.size(), 2u);
    ASSERT_TRUE(h.panel().pressDone());
    // Done ends the session with a cancelled answer after the two shots.
    EXPECT_EQ(answers.described(), (std::vector<std::string> { "ok", "ok", "cancelled" }));
    EXPECT_EQ(h.service->activeCaptureID(), std::nullopt);
    EXPECT_EQ(h.service->repeatedSessionID(), std::nullopt);
}

TEST_F(CaptureFlowsTest, ACancelledCountdownInASessionOnlyShowsOnThePanel)
{
    h.addDisplays(1);
    h.settings.setRepeatCaptureEnabled(true);
    h.settings.setCaptureTimerEnabled(true);
    Answers answers;
    h.capture(CaptureMode::area, answers);
    EXPECT_TRUE(h.overlays->countdowns.empty())
        << "the countdown comes before each shot, not before choosing";
    h.area().select({ 1, QRectF(0, 0, 40, 40), std::nullopt });
    ASSERT_TRUE(h.panel().pressTakeScreenshot());
    EXPECT_TRUE(h.panel().model().busy());
    // Escape on the countdown cancels only this shot: no answer is sent and the session stays
    // open.
    h.countdown().pressEscape();
    EXPECT_EQ(h.panel().model().error(), QStringLiteral("Capture cancelled."));
    EXPECT_FALSE(h.panel().model().busy());
    EXPECT_TRUE(answers.results.empty());
    EXPECT_TRUE(h.service->repeatedSessionID().has_value());
}

} // namespace
} // namespace glimplet
