/*
 * Tests the quick GIF recorder: first its static rules for the stream size, the control bar's
 * place and the countdown text, then whole recordings against a fake capture environment with a
 * fake clock and timer and fake screen streams. The fixture points TMPDIR at a scratch folder so
 * temporary GIF data can be looked for, and registers display 7 at 1440 × 900 points, 2 pixels per
 * point. A recording fetches content, makes a stream with a content filter and configuration,
 * shows a control bar and an outline, and counts down on the fake timer. Stopping shows the saving
 * text, lets a sink write the GIF off the main thread, and reports one result and one usage event.
 * Failures and stops are checked to end the recording once.
 */
#include "capture/overlays/gif/QtQuickGIFRecorder.h"

#include "support/FakeCaptureEnvironment.h"
#include "support/FakeScreenStreams.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

using namespace glimplet;
using namespace std::chrono_literals;

namespace {

// The display every recording targets; the fixture registers it, and the failure cases register it
// again on a fresh fake source.
constexpr quint32 kRecordedDisplay = 7;
// Set as the recorder's own process ID, so its application shows up in every filter's excluded
// applications.
constexpr qint64 kRecorderProcess = 4242;

// The fake clock's steady time starts one hour after its epoch.
double clockSeconds(const FakeClock& clock)
{
    // Seconds from the fake clock's epoch; frames are stamped in this same time base so recorded
    // durations can be checked against timer advances.
    return std::chrono::duration<double>(clock.now().time_since_epoch()).count();
}

ScreenFrame frameAt(double time, QColor color)
{
    // A small solid frame marked complete; its colour only needs to differ from the other frames.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    return ScreenFrame { ScreenFrame::Status::complete, time, image };
}

class QtQuickGIFRecorderTest : public ::testing::Test {
public:
    QtQuickGIFRecorderTest()
        : m_oldTemp(qgetenv("TMPDIR"))
    {
        // The old value is kept so the destructor can put it back.
        qputenv("TMPDIR", scratch.path().toLocal8Bit());
        screens->addDisplay(kRecordedDisplay, QPointF(0, 0), QSizeF(1440, 900), 2);
    }
    ~QtQuickGIFRecorderTest() override
    {
        // The recorder is released first, so whatever it removes on destruction happens while
        // TMPDIR still points at the scratch folder.
        recorder.reset();
        qputenv("TMPDIR", m_oldTemp);
    }

    QtQuickGIFRecorder& make()
    {
        // Each call replaces the previous recorder, which lets one test start several recordings
        // in a loop.
        recorder = std::make_shared<QtQuickGIFRecorder>(
            destination(), [this](CaptureResult result) { results.push_back(std::move(result)); },
            environment(), streams.factory());
        return *recorder;
    }
    // Lies in the output folder, apart from the scratch folder, so the scratch folder holds only
    // the recorder's temporary data.
    QString destination() const { return output.filePath(QStringLiteral("Quick GIF 1A2B3C4D.gif")); }
    void startOn(QRectF area, bool hideDesktopIcons = false)
    {
        // The third field is left empty; no test here sets it.
        make().start(AreaSelection { kRecordedDisplay, area, std::nullopt }, hideDesktopIcons);
    }

    // Runs the event loop until the recording has reported (the sink finishes on a thread of its own).
    bool waitForResult()
    {
        // Polls for up to 10 seconds in 20 ms slices, sleeping 1 ms between them so the sink's
        // thread gets time to finish.
        QElapsedTimer waited;
        waited.start();
        while (results.empty() && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(1);
        }
        // One more pass delivers anything queued just as the result came in.
        QCoreApplication::processEvents();
        return !results.empty();
    }
    std::string failure() const
    {
        // Empty unless there is exactly one failed result, so comparing with an expected message
        // also fails on success or on duplicate results.
        return results.size() == 1 && !results.front() ? results.front().error().message().toStdString() : "";
    }

    QTemporaryDir scratch;
    QTemporaryDir output;
    FakeCaptureEnvironment fakes;
    // These references alias the fakes, so assigning a new source through `screens` changes what
    // the next environment() hands out.
    std::shared_ptr<FakeScreenSource>& screens = fakes.screens;
    std::optional<std::vector<ShareableDisplay>>& displays = fakes.displaysShown;
    FakeClock& clock = fakes.clock;
    FakeTimer& timer = fakes.timer;
    FakeScreenStreams streams;
    QList<UsageEvent>& usage = fakes.analytics.events;
    CaptureEnvironment environment()
    {
        // Set before the environment is built so the recorder receives this process ID.
        fakes.ownProcessID = kRecorderProcess;
        return fakes.environment();
    }
    std::vector<CaptureResult> results;
    std::shared_ptr<QtQuickGIFRecorder> recorder;

private:
    QByteArray m_oldTemp;
};

} // namespace

TEST(QtQuickGIFRecorderRules, StreamSizeFollowsTheAreaTheDisplayAndTheLimit)
{
    struct Case {
        QRectF area;
        qreal scale;
        int width;
        int height;
    };
    // At 2 pixels per point, 2000 × 1000 would be 4000 × 2000, so the longer side is held to 1280
    // and the other scaled by 0.64 to 640; 1000 × 3000 gives 1280 high and 1000 × 1280 / 3000 =
    // 426.67, rounded to 427 wide; a 1-point area still gives 2 × 2.
    const Case cases[] = {
        { QRectF(0, 0, 2000, 1000), 2, 1280, 640 }, // scale 0.64
        { QRectF(10, 10, 300, 200), 2, 600, 400 },
        { QRectF(0, 0, 1, 1), 1, 2, 2 },
        { QRectF(0, 0, 1280, 3), 1, 1280, 3 },
        { QRectF(0, 0, 640.5, 101.25), 1, 641, 101 }, // halves away from zero
        { QRectF(0, 0, 1000, 3000), 1, 427, 1280 },
    };
    for (const Case& c : cases) {
        const ScreenStreamConfiguration configuration
            = QtQuickGIFRecorder::streamConfiguration(c.area, c.scale);
        EXPECT_EQ(configuration.width, c.width) << c.area.width() << "×" << c.area.height();
        EXPECT_EQ(configuration.height, c.height) << c.area.width() << "×" << c.area.height();
        EXPECT_EQ(configuration.sourceRect, c.area);
        // Every stream asks for at most 15 frames a second and shows the cursor.
        EXPECT_DOUBLE_EQ(configuration.minimumFrameInterval, 1.0 / 15);
        EXPECT_TRUE(configuration.showsCursor);
    }
}

TEST(QtQuickGIFRecorderRules, ControlBarSitsUnderTheAreaElseAboveItInsideTheVisibleFrame)
{
    // Visible frame of a 1440 × 900 display with a 40-point dock at the bottom and a narrow one at the right.
    const QRectF visible(0, 0, 1400, 860);
    struct Case {
        const char* name;
        QRectF area;
        QPointF expected;
    };
    // With a 200-wide, 38-high bar right-aligned to the area: 100 + 400 − 200 = 300 and 400 + 5 =
    // 405; 812 + 5 + 38 = 855 still fits in 860; an area ending at 850 can't fit the bar below, so
    // it goes to 600 − 5 − 38 = 557; a bar above y 20 would sit at −23 and is held at 0; at x 1240
    // it is pushed back to 1400 − 200; at −150 it is held at 0.
    const Case cases[] = {
        { "middle: 5 under, right-aligned", QRectF(100, 100, 400, 300), QPointF(300, 405) },
        { "fits exactly under", QRectF(100, 100, 400, 712), QPointF(300, 817) },
        { "near the bottom: 5 above", QRectF(100, 600, 400, 250), QPointF(300, 557) },
        { "tall: above, kept in the frame", QRectF(100, 20, 400, 840), QPointF(300, 0) },
        { "right edge past the frame: pushed left", QRectF(1300, 100, 140, 100), QPointF(1200, 205) },
        { "narrow at the left: kept in", QRectF(0, 100, 50, 50), QPointF(0, 155) },
    };
    for (const Case& c : cases) {
        const QRectF bar = QtQuickGIFRecorder::controlBarFrame(c.area, visible, 200);
        EXPECT_EQ(bar.topLeft(), c.expected) << c.name;
        EXPECT_EQ(bar.size(), QSizeF(200, 38)) << c.name;
    }
}

TEST(QtQuickGIFRecorderRules, TimeLeftText)
{
    // Minutes and zero-padded seconds, so 70 reads 1:10 and 69 reads 1:09.
    EXPECT_EQ(QtQuickGIFRecorder::timeLeftText(70), QStringLiteral("Time left: 1:10"));
    EXPECT_EQ(QtQuickGIFRecorder::timeLeftText(69), QStringLiteral("Time left: 1:09"));
    EXPECT_EQ(QtQuickGIFRecorder::timeLeftText(1), QStringLiteral("Time left: 0:01"));
}

TEST_F(QtQuickGIFRecorderTest, RecordsTheClippedAreaUntilStoppedAndWritesTheGIF)
{
    const double t0 = clockSeconds(clock);
    streams.framesOnStart = { frameAt(t0, Qt::red), frameAt(t0 + 0.5, Qt::blue) };
    // The area runs past the display's right and bottom edges.
    startOn(QRectF(1300, 800, 400, 300));

    ASSERT_EQ(streams.made.size(), 1u);
    // Clipped to the display, at the display's 2 pixels per point.
    EXPECT_EQ(streams.made[0].configuration.sourceRect, QRectF(1300, 800, 140, 100));
    EXPECT_EQ(streams.made[0].configuration.width, 280);
    EXPECT_EQ(streams.made[0].configuration.height, 200);
    EXPECT_EQ(streams.made[0].filter.displayID, kRecordedDisplay);
    ASSERT_TRUE(recorder->isStarted());
    ASSERT_TRUE(recorder->controls() && recorder->outline());
    EXPECT_TRUE(recorder->controls()->isVisible());
    // The outline surrounds the chosen area by 2 points, as the bar is placed, before the area is clipped.
    EXPECT_EQ(recorder->outline()->geometry(), QRect(1298, 798, 404, 304));
    // A fresh recording starts at 70 seconds, the limit the next test runs into.
    EXPECT_EQ(recorder->labelText(), QStringLiteral("Time left: 1:10"));

    timer.advance(1000ms);
    EXPECT_EQ(recorder->labelText(), QStringLiteral("Time left: 1:09"));
    timer.advance(500ms);
    // Stopping at 1.5 seconds of fake time, which the usage event must report.
    recorder->stop();
    EXPECT_EQ(recorder->labelText(), QStringLiteral("Saving GIF…"));
    // The stream is stopped once, and the label shows saving before the result arrives.
    EXPECT_EQ(streams.stopCount, 1);
    ASSERT_TRUE(waitForResult());

    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].has_value()) << failure();
    EXPECT_EQ(results[0]->toLocalFile(), destination());
    QImageReader reader(destination());
    EXPECT_EQ(reader.format(), QByteArray("gif"));
    // One GIF image per frame delivered, two here.
    EXPECT_EQ(reader.imageCount(), 2);
    ASSERT_EQ(usage.size(), 1u);
    const auto* gif = std::get_if<UsageEvent::Gif>(&usage[0].kind);
    ASSERT_TRUE(gif);
    // The duration allows 11 ms either way.
    EXPECT_NEAR(gif->durationSeconds, 1.5, 0.011);
    EXPECT_FALSE(gif->timedOut);
    // Nothing of the recording stays on screen, and the timer has stopped.
    EXPECT_FALSE(recorder->controls());
    EXPECT_FALSE(recorder->outline());
    EXPECT_EQ(timer.pendingCount(), 0);
    EXPECT_FALSE(streams.running);
}

TEST_F(QtQuickGIFRecorderTest, StopsByItselfAfterSeventySeconds)
{
    const double t0 = clockSeconds(clock);
    // The second frame comes 30 seconds in, so the GIF has content well before the limit.
    streams.framesOnStart = { frameAt(t0, Qt::red), frameAt(t0 + 30, Qt::green) };
    startOn(QRectF(10, 10, 300, 200));
    ASSERT_TRUE(recorder->isStarted());

    // At 69 seconds one is left and nothing is reported yet; the next second reaches 70 and the
    // recorder stops by itself, with timedOut set.
    timer.advance(69000ms);
    EXPECT_EQ(recorder->labelText(), QStringLiteral("Time left: 0:01"));
    EXPECT_TRUE(results.empty());
    timer.advance(1000ms);
    EXPECT_EQ(recorder->labelText(), QStringLiteral("Saving GIF…"));
    ASSERT_TRUE(waitForResult());
    ASSERT_TRUE(results[0].has_value()) << failure();
    ASSERT_EQ(usage.size(), 1u);
    const auto* gif = std::get_if<UsageEvent::Gif>(&usage[0].kind);
    ASSERT_TRUE(gif);
    EXPECT_TRUE(gif->timedOut);
    EXPECT_LE(gif->durationSeconds, 70.0);
    EXPECT_GT(gif->durationSeconds, 69.0);
}

TEST_F(QtQuickGIFRecorderTest, AStopWhilePreparingTakesEffectOnceTheStreamRuns)
{
    // Runs once with a frame waiting and once without; the shared fakes are reset at the top and
    // bottom of each pass.
    for (const bool withFrames : { true, false }) {
        SCOPED_TRACE(withFrames ? "frames arrived" : "no frame arrived");
        results.clear();
        usage.clear();
        streams.made.clear();
        if (withFrames)
            streams.framesOnStart = { frameAt(clockSeconds(clock), Qt::red) };
        else
            streams.framesOnStart.clear();
        // Holding the content reply keeps the recorder preparing, before any stream exists.
        screens->holdReplies = true;
        startOn(QRectF(0, 0, 200, 100));
        EXPECT_EQ(recorder->labelText(), QStringLiteral("Preparing GIF…"));
        // Two stops while preparing: no stream is made yet, and once the content arrives the
        // stream is made and the pending stop ends it.
        recorder->stop();
        recorder->stop();
        EXPECT_TRUE(streams.made.empty());
        screens->release();
        ASSERT_TRUE(waitForResult());
        ASSERT_EQ(results.size(), 1u);
        if (withFrames) {
            ASSERT_TRUE(results[0].has_value()) << failure();
            EXPECT_TRUE(QFile::exists(results[0]->toLocalFile()));
            EXPECT_EQ(usage.size(), 1u);
        } else {
            // Without a frame the recording fails with this message and records no usage.
            EXPECT_EQ(failure(), "No screen frames arrived. Try recording again.");
            EXPECT_TRUE(usage.empty());
        }
        QFile::remove(destination());
        screens->holdReplies = false;
    }
}

TEST_F(QtQuickGIFRecorderTest, StopsAndFailuresAfterTheEndDoNothing)
{
    streams.framesOnStart = { frameAt(clockSeconds(clock), Qt::red) };
    startOn(QRectF(0, 0, 200, 100));
    // A repeated stop and one after the result must leave the stream's stop count at 1 and add no
    // result.
    recorder->stop();
    recorder->stop();
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(streams.stopCount, 1);
    recorder->stop();
    // A stream that reports an error after the end changes nothing either.
    streams.made[0].output->streamDidStop(ScreenError { QStringLiteral("late") });
    QCoreApplication::processEvents();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].has_value()) << failure();
}

TEST_F(QtQuickGIFRecorderTest, FailuresEndTheRecordingOnceWithTheirMessage)
{
    struct Case {
        const char* name;
        std::function<void(QtQuickGIFRecorderTest&)> arrange;
        QRectF area;
        std::string message;
    };
    const std::vector<Case> cases = {
        { "display unplugged before the start",
            [](QtQuickGIFRecorderTest& t) { t.displays = std::vector<ShareableDisplay> {}; },
            QRectF(0, 0, 100, 100), "The selected display is no longer connected." },
        { "display gone from the content",
            [](QtQuickGIFRecorderTest& t) {
                // The shown displays keep the display while the shareable content drops it, so the
                // lookup in the content fails.
                t.displays = t.screens->content.displays;
                t.screens->content.displays.clear();
            },
            QRectF(0, 0, 100, 100), "The selected display is no longer connected." },
        { "area off the display", [](QtQuickGIFRecorderTest&) {}, QRectF(1500, 100, 100, 100),
            "Select an area on a single display." },
        { "no shareable content",
            [](QtQuickGIFRecorderTest& t) {
                t.screens->contentError = ScreenError { "The X server went away." };
            },
            QRectF(0, 0, 100, 100), "The X server went away." },
        { "stream not made",
            [](QtQuickGIFRecorderTest& t) { t.streams.makeError = ScreenError { "No stream." }; },
            QRectF(0, 0, 100, 100), "No stream." },
        { "stream does not start",
            [](QtQuickGIFRecorderTest& t) { t.streams.startError = ScreenError { "Did not start." }; },
            QRectF(0, 0, 100, 100), "Did not start." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        // Cleared so only the case's own arrange step sets it.
        displays.reset();
        // A fresh source each case, so one case's errors or removed displays don't carry into the
        // next.
        screens = std::make_shared<FakeScreenSource>();
        screens->addDisplay(kRecordedDisplay, QPointF(0, 0), QSizeF(1440, 900), 2);
        streams.makeError.reset();
        streams.startError.reset();
        c.arrange(*this);
        startOn(c.area);
        // Each of these failures is reported after a single pass of the event loop.
        QCoreApplication::processEvents();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(failure(), c.message);
        // After any failure nothing stays on screen, no stream runs and no timer is pending; a
        // later stop adds nothing and no usage is recorded.
        EXPECT_FALSE(recorder->controls());
        EXPECT_FALSE(recorder->outline());
        EXPECT_FALSE(streams.running);
        EXPECT_EQ(timer.pendingCount(), 0);
        recorder->stop();
        EXPECT_EQ(results.size(), 1u);
        EXPECT_TRUE(usage.empty());
    }
}

TEST_F(QtQuickGIFRecorderTest, AStreamThatStopsOnItsOwnEndsTheRecordingWithItsError)
{
    streams.framesOnStart = { frameAt(clockSeconds(clock), Qt::red) };
    startOn(QRectF(0, 0, 200, 100));
    ASSERT_EQ(streams.made.size(), 1u);
    // The stream reports that it stopped with an error while the recording runs.
    streams.made[0].output->streamDidStop(ScreenError { QStringLiteral("The display went to sleep.") });
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(failure(), "The display went to sleep.");
    EXPECT_FALSE(streams.running);
    // The failed recording leaves no GIF at the destination.
    EXPECT_FALSE(QFile::exists(destination()));
    // Releasing the recorder releases the half-written GIF with it.
    recorder.reset();
    // QDir::Hidden is included so dot-prefixed temporary files count too.
    EXPECT_TRUE(QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(QtQuickGIFRecorderTest, LeavesOutOwnWindowsAndOnRequestTheDesktopButKeepsTitledWindows)
{
    const ShareableApplication own { kRecorderProcess, "glimplet", "Glimplet" };
    const ShareableApplication files { 900, "pcmanfm", "PCManFM" };
    const ShareableApplication editor { 901, "gedit", "Text Editor" };
    // The desktop window has no title, sits at layer −1 and belongs to the file manager's
    // application.
    ShareableWindow desktop { 11, std::nullopt, QRectF(0, 0, 1440, 900), -1, true, 1, WindowKind::desktop,
        files };
    ShareableWindow folder { 12, QStringLiteral("Documents"), QRectF(50, 50, 500, 400), 0, true, 1,
        WindowKind::normal, files };
    ShareableWindow ownTitled { 13, QStringLiteral("Library"), QRectF(60, 60, 500, 400), 0, true, 1,
        WindowKind::normal, own };
    ShareableWindow text { 14, QStringLiteral("notes.txt"), QRectF(70, 70, 500, 400), 0, true, 1,
        WindowKind::normal, editor };
    // All four windows are on screen on the recorded display.
    for (const auto& window : { folder, ownTitled, text, desktop })
        screens->addWindow(window);

    for (const bool hide : { false, true }) {
        SCOPED_TRACE(hide ? "desktop icons hidden" : "desktop icons shown");
        streams.made.clear();
        startOn(QRectF(0, 0, 300, 200), hide);
        ASSERT_EQ(streams.made.size(), 1u);
        const ContentFilter& filter = streams.made[0].filter;
        // The recorder's own application is always excluded; hiding desktop icons excludes the
        // file manager's application too.
        std::vector<ShareableApplication> expected { own };
        if (hide)
            expected = { files, own };
        // Both lists are sorted by process ID, so the order the filter keeps doesn't matter.
        std::sort(
            expected.begin(), expected.end(), [](auto& a, auto& b) { return a.processID < b.processID; });
        auto excluded = filter.excludedApplications;
        std::sort(
            excluded.begin(), excluded.end(), [](auto& a, auto& b) { return a.processID < b.processID; });
        EXPECT_EQ(excluded, expected);
        EXPECT_FALSE(filter.excludes(14, editor));
        // Titled windows of an excluded application are kept through the filter's exceptions,
        // while the untitled desktop window is left out only when hiding.
        EXPECT_FALSE(filter.excludes(13, own)) << "a titled window of ours stays";
        EXPECT_EQ(filter.excludes(11, files), hide);
        EXPECT_FALSE(filter.excludes(12, files)) << "the file manager's folder window stays";
        // The recording's own panels are left out by id, titles or not.
        ASSERT_TRUE(recorder->controls() && recorder->outline());
        EXPECT_TRUE(filter.excludes(quint32(recorder->controls()->winId()), std::nullopt));
        EXPECT_TRUE(filter.excludes(quint32(recorder->outline()->winId()), std::nullopt));
        // Released so the next pass starts from a new recorder and fresh panels.
        recorder.reset();
    }
}
