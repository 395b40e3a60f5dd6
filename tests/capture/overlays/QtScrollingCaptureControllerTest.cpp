/*
 * Tests the scrolling capture controller, its model texts, its control panel and the focus overlay
 * around the captured area. The fixture registers display 7 at 720 × 360 points, 1 pixel per
 * point. It paints the display from a random page texture under a fixed 40-row header, and
 * replacing that picture stands for the user scrolling. Beginning fetches content, then shows a
 * panel and an overlay and sets the stream configuration and content filter. A zero-delay timer
 * starts capturing, and a screenshot is taken every 320 ms; each one that moved adds its new rows,
 * and the PNG is written while capturing. Finishing stitches and saves the tall image, and
 * cancelling removes the partial file; each way the completion fires once.
 */
#include "capture/overlays/scrolling/QtScrollingCaptureController.h"

#include "capture/encoding/CaptureTestImages.h"
#include "capture/overlays/scrolling/ScrollPreviewIcon.h"
#include "support/FakeCaptureEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace glimplet;
using namespace glimplet::testing;
using namespace std::chrono_literals;
using Phase = ScrollingCaptureModel::Phase;

namespace {

// The display every capture targets; tests that replace the fake source register it again.
constexpr quint32 kScrolledDisplay = 7;
// Set as the controller's own process ID, so windows of this process are always excluded.
constexpr qint64 kScrollingProcess = 4242;

// What the display shows with the page scrolled to `offset`: a fixed header band over the page's rows.
QImage displayPicture(const QImage& page, const QImage& header, int offset)
{
    // Matches the display's size: the header on top, then the page's rows from `offset`, so offset
    // 100 shows page rows 100 to 419 under the header.
    QImage frame(720, 360, QImage::Format_RGB32);
    QPainter painter(&frame);
    painter.drawImage(0, 0, header);
    painter.drawImage(QPoint(0, header.height()), page, QRect(0, offset, 720, 360 - header.height()));
    return frame;
}

class QtScrollingCaptureControllerTest : public ::testing::Test {
public:
    QtScrollingCaptureControllerTest()
    {
        screens->addDisplay(kScrolledDisplay, QPointF(0, 0), QSizeF(720, 360), 1);
        screens->displayPictures[kScrolledDisplay] = displayPicture(page, header, 0);
    }

    QtScrollingCaptureController& make(QString destination = {})
    {
        // The completion and destination are set after construction and before begin.
        controller = std::make_shared<QtScrollingCaptureController>(environment());
        controller->setCompletion([this](CaptureResult result) { results.push_back(std::move(result)); });
        // An empty argument falls back to the fixture's default destination.
        controller->setDestination(destination.isEmpty() ? this->destination() : destination);
        return *controller;
    }
    void begin(QRectF area = QRectF(0, 0, 720, 360), bool hideDesktopIcons = false)
    {
        make();
        controller->begin(AreaSelection { kScrolledDisplay, area, std::nullopt }, hideDesktopIcons);
    }
    QString destination() const
    {
        return folder.filePath(QStringLiteral("Screenshot 2025-01-01 at 12.00.00.png"));
    }

    // Polls for up to 10 seconds in 20 ms slices and returns the condition's last value, so a
    // timeout reads as false.
    static bool waitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer waited;
        waited.start();
        while (!condition() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(1);
        }
        return condition();
    }
    std::string failure() const
    {
        // Empty unless there is exactly one failed result, so comparing with an expected message
        // also catches success or duplicates.
        return results.size() == 1 && !results.front() ? results.front().error().message().toStdString() : "";
    }
    // Hidden files are listed too, so a dot-prefixed partial file counts.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    // Fixed seeds give two different, repeatable textures, so stitched output can be compared
    // pixel for pixel; the page is 2400 rows, far taller than the display.
    const QImage page = randomTexture(720, 2400, 31);
    const QImage header = randomTexture(720, 40, 32);
    QTemporaryDir folder;
    FakeCaptureEnvironment fakes;
    std::shared_ptr<FakeScreenSource>& screens = fakes.screens;
    FakeClock& clock = fakes.clock;
    FakeTimer& timer = fakes.timer;
    CaptureEnvironment environment()
    {
        // Set before the environment is built so the controller receives this process ID.
        fakes.ownProcessID = kScrollingProcess;
        return fakes.environment();
    }
    std::vector<CaptureResult> results;
    std::shared_ptr<QtScrollingCaptureController> controller;
};

} // namespace

TEST_F(QtScrollingCaptureControllerTest, CapturesWhileTheUserScrollsAndFinishesTheTallImage)
{
    begin();
    ScrollingCaptureModel& model = controller->model();
    ASSERT_TRUE(controller->panel() && controller->targetOverlay());
    EXPECT_TRUE(controller->panel()->isVisible());
    EXPECT_EQ(controller->targetOverlay()->highlightedRect(), QRectF(0, 0, 720, 360));
    // The panel is 270 points wide, 20 points from the right edge, centred.
    const QRect panel = controller->panel()->geometry();
    // 720 − 20 − 270 = 430, and the panel's middle sits at 180, half the display's height.
    EXPECT_EQ(panel.x(), 430);
    EXPECT_EQ(panel.width(), 270);
    EXPECT_NEAR(panel.y() + panel.height() / 2.0, 180, 1);
    EXPECT_EQ(model.phase(), Phase::ready);
    EXPECT_EQ(controller->panel()->titleText(), QStringLiteral("Scrolling capture"));
    // While ready, the panel offers Cancel and hides Finish.
    EXPECT_TRUE(controller->panel()->cancelButton()->isVisibleTo(controller->panel()));
    EXPECT_FALSE(controller->panel()->finishButton()->isVisibleTo(controller->panel()));
    ASSERT_TRUE(controller->configuration());
    EXPECT_EQ(controller->configuration()->width, 720);
    EXPECT_EQ(controller->configuration()->height, 360);
    EXPECT_FALSE(controller->configuration()->showsCursor);

    // Capturing starts by itself once the panel is up.
    timer.advance(0ms);
    EXPECT_EQ(model.phase(), Phase::capturing);
    EXPECT_TRUE(controller->panel()->icon()->isActive());
    // The first frame alone sets the captured height to the display's 360 rows.
    ASSERT_TRUE(waitFor([&] { return model.frameCount() == 1; }));
    EXPECT_EQ(model.capturedHeight(), 360);
    EXPECT_FALSE(model.previewImage().isNull());

    // The next screenshot waits 0.32 s; an unmoved one adds nothing, a scrolled one adds its new rows.
    const int captures = int(screens->captures.size());
    // One millisecond short of the 320 ms wait takes no screenshot; the next millisecond takes
    // one.
    timer.advance(319ms);
    EXPECT_EQ(int(screens->captures.size()), captures);
    timer.advance(1ms);
    ASSERT_TRUE(
        waitFor([&] { return int(screens->captures.size()) == captures + 1 && model.elapsed() > 0.3; }));
    // That screenshot shows the same picture, so it adds no frame.
    EXPECT_EQ(model.frameCount(), 1);
    // Scrolling by 100 rows: the next frame adds page rows 320 to 419, so the height grows to 360
    // + 100 = 460.
    screens->displayPictures[kScrolledDisplay] = displayPicture(page, header, 100);
    timer.advance(320ms);
    ASSERT_TRUE(waitFor([&] { return model.frameCount() == 2; }));
    EXPECT_EQ(model.capturedHeight(), 460);
    EXPECT_EQ(model.statusLine(), QStringLiteral("0s · 2 frames · click Finish when done"));
    // Once a second frame arrives, Finish replaces Cancel.
    EXPECT_TRUE(controller->panel()->finishButton()->isVisibleTo(controller->panel()));
    EXPECT_FALSE(controller->panel()->cancelButton()->isVisibleTo(controller->panel()));

    controller->panel()->finishButton()->click();
    // Finishing switches to stitching at once, before the result comes back.
    EXPECT_EQ(model.phase(), Phase::stitching);
    EXPECT_EQ(model.detail(), QStringLiteral("Saving the full-resolution image…"));
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
    ASSERT_TRUE(results[0].has_value()) << failure();
    EXPECT_EQ(results[0]->toLocalFile(), destination());
    // The header once, then page rows 0 to 419 below it: 40 + 420 = 460 rows.
    QImage expected(720, 460, QImage::Format_RGB32);
    QPainter painter(&expected);
    painter.drawImage(0, 0, header);
    painter.drawImage(QPoint(0, 40), page, QRect(0, 0, 720, 420));
    painter.end();
    EXPECT_TRUE(samePixels(QImage(destination()), expected));
    // The panel and overlay are gone once the image is saved.
    EXPECT_FALSE(controller->panel());
    EXPECT_FALSE(controller->targetOverlay());
    // The loop has ended: time passing takes no more screenshots.
    const int after = int(screens->captures.size());
    timer.advance(2000ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(int(screens->captures.size()), after);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(QtScrollingCaptureControllerTest, CancelWhileCapturingRemovesEverythingAndLeavesNoPartialFile)
{
    begin();
    timer.advance(0ms);
    ASSERT_TRUE(waitFor([&] { return controller->model().frameCount() == 1; }));
    // The PNG exists while capturing is still going on.
    EXPECT_FALSE(files().isEmpty()) << "the PNG is being written";

    // The cancel is reported at once, before the partial file is removed.
    controller->cancel();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].error().kind(), CaptureError::Kind::cancelled);
    EXPECT_FALSE(controller->panel());
    EXPECT_FALSE(controller->targetOverlay());
    // The partial file may be removed after the cancel has returned, hence the wait.
    EXPECT_TRUE(waitFor([&] { return files().isEmpty(); })) << files().join(", ").toStdString();
    const int captures = int(screens->captures.size());
    timer.advance(1000ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(int(screens->captures.size()), captures);
    // A second cancel and a later finish add no result.
    controller->cancel();
    controller->finish();
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(QtScrollingCaptureControllerTest, CancelClickedOnThePanelOutlivesItsOwnClick)
{
    begin();
    // As the capture service does, the completion lets go of the controller.
    controller->setCompletion([this](CaptureResult result) {
        results.push_back(std::move(result));
        controller.reset();
    });
    const QPointer<ScrollingCaptureControlView> panel = controller->panel();
    ASSERT_TRUE(panel && panel->cancelButton()->isVisible());
    const QPointer<ScrollCaptureFocusView> overlay = controller->targetOverlay();

    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].error().kind(), CaptureError::Kind::cancelled);
    EXPECT_FALSE(controller);
    // The button is still inside its click when the capture ends: its panel may go only afterwards.
    ASSERT_TRUE(panel) << "the panel was deleted while its own click was being handled";
    EXPECT_FALSE(panel->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(overlay);
    timer.advance(1000ms);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(QtScrollingCaptureControllerTest, FailingScreenshotsAreRetriedSilentlyUntilFinish)
{
    // Every screenshot fails from the start.
    screens->captureError = ScreenError { QStringLiteral("Glimplet could not read the screen.") };
    begin();
    timer.advance(0ms);
    for (int i = 0; i < 3; ++i)
        timer.advance(320ms);
    QCoreApplication::processEvents();
    // One attempt at the start and three more, one per 320 ms, all failing without ending the
    // capture or reporting.
    EXPECT_EQ(screens->captures.size(), 4u);
    EXPECT_EQ(controller->model().phase(), Phase::capturing);
    EXPECT_EQ(controller->model().frameCount(), 0);
    EXPECT_TRUE(results.empty());

    controller->finish();
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
    // Finishing with no frame reports this message and leaves no file behind.
    EXPECT_EQ(failure(), "No scrolling frames were captured.");
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(QtScrollingCaptureControllerTest, AFrameThatCannotBeWrittenEndsTheCapture)
{
    // The destination's folder doesn't exist, so writing the first frame fails.
    make(QDir(folder.path()).filePath(QStringLiteral("missing/Screenshot.png")));
    controller->begin(AreaSelection { kScrolledDisplay, QRectF(0, 0, 720, 360), std::nullopt }, false);
    timer.advance(0ms);
    ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
    // The write error ends the capture with a message that begins with this text.
    EXPECT_TRUE(QString::fromStdString(failure()).startsWith(
        QStringLiteral("Couldn’t write the scrolling capture: ")))
        << failure();
    EXPECT_FALSE(controller->panel());
}

TEST_F(QtScrollingCaptureControllerTest, FailuresBeforeCapturingShowNothing)
{
    struct Case {
        const char* name;
        std::function<void(FakeScreenSource&)> arrange;
        std::string message;
    };
    const std::vector<Case> cases = {
        { "display unplugged", [](FakeScreenSource& s) { s.content.displays.clear(); },
            "Glimplet could not find the selected display." },
        { "no shareable content",
            [](FakeScreenSource& s) { s.contentError = ScreenError { "No X server." }; }, "No X server." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        // A fresh source each case, so the cleared displays or content error don't carry over.
        screens = std::make_shared<FakeScreenSource>();
        screens->addDisplay(kScrolledDisplay, QPointF(0, 0), QSizeF(720, 360), 1);
        c.arrange(*screens);
        begin();
        // Both failures are reported right inside begin, before any panel, overlay or timer
        // exists.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(failure(), c.message);
        EXPECT_FALSE(controller->panel());
        EXPECT_FALSE(controller->targetOverlay());
        EXPECT_EQ(timer.pendingCount(), 0);
    }
}

TEST_F(QtScrollingCaptureControllerTest, ACancelWhileTheContentIsOnItsWayShowsNothingAfterwards)
{
    // Holding the content reply lets the cancel arrive before the controller has anything to show.
    screens->holdReplies = true;
    begin();
    controller->cancel();
    ASSERT_EQ(results.size(), 1u);
    // The reply that arrives after the cancel must show nothing and take no screenshot.
    screens->release();
    QCoreApplication::processEvents();
    timer.advance(1000ms);
    EXPECT_FALSE(controller->panel());
    EXPECT_FALSE(controller->targetOverlay());
    EXPECT_TRUE(screens->captures.empty());
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(QtScrollingCaptureControllerTest, ScreenshotSizeFollowsTheDisplayScaleCutToWholePixels)
{
    struct Case {
        qreal scale;
        QRectF area;
        int width;
        int height;
    };
    // 400 × 300 at 2 pixels per point is 800 × 600; 100.7 × 2 = 201.4 becomes 201 and 50.5 × 2 =
    // 101; a 0.4-point width still gives 1 pixel.
    const Case cases[] = {
        { 2, QRectF(10, 10, 400, 300), 800, 600 },
        { 2, QRectF(0, 0, 100.7, 50.5), 201, 101 },
        { 0.5, QRectF(0, 0, 100, 60), 100, 60 }, // a scale below 1 counts as 1
        { 1, QRectF(0, 0, 0.4, 20), 1, 20 },
    };
    for (const Case& c : cases) {
        screens = std::make_shared<FakeScreenSource>();
        screens->addDisplay(kScrolledDisplay, QPointF(0, 0), QSizeF(720, 360), c.scale);
        begin(c.area);
        ASSERT_TRUE(controller->configuration());
        EXPECT_EQ(controller->configuration()->width, c.width) << c.scale;
        EXPECT_EQ(controller->configuration()->height, c.height) << c.scale;
        // The source rect stays in points, unscaled.
        EXPECT_EQ(controller->configuration()->sourceRect, c.area);
        // Cancelled so the next case begins from a finished controller.
        controller->cancel();
    }
}

TEST_F(QtScrollingCaptureControllerTest, LeavesOutOwnWindowsAndOnRequestTheDesktopIcons)
{
    const ShareableApplication own { kScrollingProcess, "glimplet", "Glimplet" };
    const ShareableApplication files { 900, "pcmanfm", "PCManFM" };
    screens->addWindow(
        { 12, QStringLiteral("Documents"), QRectF(50, 50, 300, 200), 0, true, 1, WindowKind::normal, files });
    screens->addWindow(
        { 13, QStringLiteral("   "), QRectF(60, 60, 300, 200), 0, true, 1, WindowKind::normal, files });
    // The desktop window has no title, sits at layer −1 and belongs to the file manager's
    // application.
    screens->addWindow({ 11, std::nullopt, QRectF(0, 0, 720, 360), -1, true, 1, WindowKind::desktop, files });
    screens->addWindow(
        { 14, QStringLiteral("Library"), QRectF(0, 0, 300, 200), 0, true, 1, WindowKind::normal, own });
    for (const bool hide : { false, true }) {
        SCOPED_TRACE(hide ? "icons hidden" : "icons shown");
        begin(QRectF(0, 0, 720, 360), hide);
        ASSERT_TRUE(controller->filter());
        const ContentFilter& filter = *controller->filter();
        // Here even a titled window of the controller's own process is excluded.
        EXPECT_TRUE(filter.excludes(14, own)) << "our own windows never show";
        // Hiding desktop icons leaves out the untitled windows of the file manager's application,
        // the desktop and the blank-titled one, but keeps its titled window.
        EXPECT_EQ(filter.excludes(11, files), hide);
        EXPECT_EQ(filter.excludes(13, files), hide) << "a blank title counts as none";
        EXPECT_FALSE(filter.excludes(12, files));
        controller->cancel();
    }
}

TEST(ScrollingCaptureModel, TextsFollowThePhase)
{
    // A US English locale makes 12480 read as 12,480; the C locale is restored at the end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ScrollingCaptureModel model;
    EXPECT_EQ(model.title(), QStringLiteral("Scrolling capture"));
    EXPECT_EQ(model.statusLine(), QStringLiteral("Press Start, then scroll downward at a steady pace."));
    EXPECT_EQ(model.placeholder(), QStringLiteral("Your capture will appear here"));
    EXPECT_EQ(model.bottomStatus(), QStringLiteral("Starting live capture…"));
    EXPECT_EQ(model.heightBadgeText(), QString());

    model.setPhase(Phase::capturing);
    EXPECT_EQ(model.title(), QStringLiteral("Keep scrolling downward"));
    EXPECT_EQ(model.statusLine(), QStringLiteral("0s · 0 frames · click Finish when done"));
    EXPECT_EQ(model.placeholder(), QStringLiteral("Building preview…"));
    // 12.7 seconds shows as 12s, the fraction dropped.
    model.setElapsed(12.7);
    model.setFrameCount(31);
    EXPECT_EQ(model.statusLine(), QStringLiteral("12s · 31 frames · click Finish when done"));
    EXPECT_EQ(model.bottomStatus(), QStringLiteral("Scroll slowly"));
    model.setCapturedHeight(12480);
    EXPECT_EQ(model.heightBadgeText(), QStringLiteral("12,480 px"));

    model.setPhase(Phase::stitching);
    model.setDetail(QStringLiteral("Saving the full-resolution image…"));
    EXPECT_EQ(model.title(), QStringLiteral("Creating your screenshot"));
    EXPECT_EQ(model.statusLine(), QStringLiteral("Saving the full-resolution image…"));
    // While stitching, the status line shows the detail text and the bottom status is empty.
    EXPECT_EQ(model.bottomStatus(), QString());
    QLocale::setDefault(QLocale::c());
}

TEST(ScrollingCaptureControlView, OffersTheOneActionOfEachPhase)
{
    ScrollingCaptureModel model;
    int finishes = 0;
    int cancels = 0;
    // The two callbacks count Finish and Cancel clicks.
    ScrollingCaptureControlView view(
        &model, [&] { ++finishes; }, [&] { ++cancels; });
    view.resize(270, 500);
    view.show();
    struct Expected {
        Phase phase;
        bool cancel;
        bool finish;
        bool progress;
        bool iconActive;
    };
    // One row per phase: ready offers Cancel, capturing offers Finish with the icon active,
    // stitching shows progress with neither button.
    const Expected table[] = {
        { Phase::ready, true, false, false, false },
        { Phase::capturing, false, true, false, true },
        { Phase::stitching, false, false, true, false },
    };
    for (const Expected& e : table) {
        model.setPhase(e.phase);
        SCOPED_TRACE(model.title().toStdString());
        EXPECT_EQ(view.titleText(), model.title());
        EXPECT_EQ(view.cancelButton()->isVisible(), e.cancel);
        EXPECT_EQ(view.finishButton()->isVisible(), e.finish);
        EXPECT_EQ(view.isShowingProgress(), e.progress);
        EXPECT_EQ(view.icon()->isActive(), e.iconActive);
        // The icon takes this tint only while active.
        EXPECT_EQ(view.icon()->tint() == QColor(255, 149, 0), e.iconActive);
    }
    model.setPhase(Phase::ready);
    // Each button is clicked in the phase where it shows, and each click reaches its own callback
    // once.
    view.cancelButton()->click();
    model.setPhase(Phase::capturing);
    view.finishButton()->click();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(finishes, 1);
    // The view keeps the 270-point width and is at least 420 points high.
    EXPECT_EQ(view.width(), 270);
    EXPECT_GE(view.height(), 420);
}

TEST(ScrollingCaptureControlView, TheStatusLineShowsWholeWhileCapturing)
{
    ScrollingCaptureModel model;
    ScrollingCaptureControlView view(&model, {}, {});
    view.resize(270, 500);
    view.show();
    model.setPhase(Phase::capturing);
    // Up to about ten minutes and 1500 frames, the status line fits in full.
    for (const auto& [seconds, frames] : { std::pair(12.7, 31), std::pair(599.9, 1500) }) {
        model.setElapsed(seconds);
        model.setFrameCount(frames);
        EXPECT_EQ(view.statusText(), model.statusLine());
    }
    // A capture of twenty minutes and more may lose the end of the hint, never its counts.
    model.setElapsed(1234.5);
    model.setFrameCount(2345);
    // Only the counts and the start of the hint are required.
    EXPECT_TRUE(view.statusText().startsWith(QStringLiteral("1234s · 2345 frames · click")))
        << view.statusText().toStdString();
}

TEST(ScrollCaptureFocusView, NeverCoversTheCapturedArea)
{
    for (const bool dims : { true, false }) {
        // Once with dimming and once without; the view is larger than the area it frames.
        ScrollCaptureFocusView view(QRectF(100, 50, 300, 200), dims);
        view.resize(800, 600);
        const QRegion shown = view.visibleRegion();
        // No part of the captured area may be drawn over.
        EXPECT_TRUE(shown.intersected(QRect(100, 50, 300, 200)).isEmpty()) << dims;
        // The point just outside the area's top-left corner is covered by the outline.
        EXPECT_TRUE(shown.contains(QPoint(99, 49))) << "the outline hugs the area";
        // A point far from the area is shown only when the view dims.
        EXPECT_EQ(shown.contains(QPoint(10, 10)), dims) << "dimming only where it can be translucent";
    }
}
