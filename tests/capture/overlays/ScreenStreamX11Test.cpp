/*
 * Live X11 tests that need an X server. The first places a foreign client window and, over its
 * middle, a window of this process. It streams that area with this process filtered out and
 * collects frames from the stream thread in RecordingOutput. It checks that the first frame is
 * scaled and shows only the client window's colour, that later frames are idle and paced, and that
 * nothing arrives after stop. The second records a quick GIF of a client window and checks the
 * file's size, its centre colour and the single usage event.
 */
#include "capture/overlays/gif/QtQuickGIFRecorder.h"
#include "platform/x11/DisplayRegistry.h"
#include "platform/x11/X11ImageReader.h"
#include "platform/x11/X11ScreenSource.h"
#include "platform/x11/X11ScreenStream.h"
#include "support/FakeTimer.h"
#include "support/LiveCaptureEnvironment.h"
#include "support/X11TestClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>
#include <mutex>

namespace glimplet {

namespace {

// Keeps what a stream delivers, from the stream's thread.
class RecordingOutput final : public ScreenStreamOutput {
public:
    // Only screen frames are kept. The lock is needed because this runs on the stream's thread
    // while the test polls from its own thread.
    void streamDidOutput(ScreenFrame frame, ScreenOutputType type) override
    {
        std::lock_guard lock(m_mutex);
        if (type == ScreenOutputType::screen)
            m_frames.push_back(std::move(frame));
    }
    void streamDidStop(const ScreenError& error) override
    {
        std::lock_guard lock(m_mutex);
        m_stopError = error;
    }
    // Returns a copy under the lock, so the test can poll the count without racing the stream.
    std::vector<ScreenFrame> frames()
    {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }
    std::optional<ScreenError> stopError()
    {
        std::lock_guard lock(m_mutex);
        return m_stopError;
    }

private:
    std::mutex m_mutex;
    std::vector<ScreenFrame> m_frames;
    std::optional<ScreenError> m_stopError;
};

class SolidWindow final : public QWidget {
public:
    explicit SolidWindow(QColor color)
        : m_color(color)
    {
        // Bypassing the window manager makes the window appear undecorated, at exactly the
        // geometry set.
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// Allows 2 per channel for small colour changes between drawing and reading back.
bool near(QRgb pixel, QColor color)
{
    return std::abs(qRed(pixel) - color.red()) <= 2 && std::abs(qGreen(pixel) - color.green()) <= 2
        && std::abs(qBlue(pixel) - color.blue()) <= 2;
}

} // namespace

TEST(ScreenStreamX11Test, StreamsTheAreaAtItsPaceWithOurOwnWindowLeftOut)
{
    X11Connection* x11 = X11Connection::application();
    ASSERT_NE(x11, nullptr) << "this test needs an X server";
    auto client = X11TestClient::connect();
    ASSERT_NE(client, nullptr);
    const ShareableDisplay display = DisplayRegistry::displays().front();
    // The other window is a 300 × 200 pixel area, 200 pixels in from the display's top-left
    // corner.
    const QRect other(display.pixelFrame.topLeft() + QPoint(200, 200), QSize(300, 200));
    const QColor blue(20, 60, 220);
    const xcb_window_t otherWindow = client->show(X11TestClient::Window::at(other, blue).unmanaged());
    ASSERT_TRUE(client->waitUntilShown(otherWindow));

    // A window of ours over the middle of the area.
    const QColor red(230, 30, 30);
    SolidWindow ours(red);
    // Ours is 100 × 80 at offset (100, 60), centred on the other window's centre at (150, 100).
    ours.setGeometry(QRect(other.topLeft() + QPoint(100, 60), QSize(100, 80)));
    ours.show();
    ASSERT_TRUE(client->waitUntilShown(xcb_window_t(ours.winId())));
    QElapsedTimer painted;
    painted.start();
    X11ImageReader reader(*x11);
    const QPoint middle = ours.geometry().center();
    // Polls the root window for up to 3 s until our red shows. If red never appeared, a frame
    // without it would prove nothing about exclusion.
    while (painted.elapsed() < 3000) {
        QCoreApplication::processEvents();
        auto pixel = reader.readRoot(QRect(middle, QSize(1, 1)));
        if (pixel && near(pixel->pixel(0, 0), red))
            break;
    }
    auto onScreen = reader.readRoot(QRect(middle, QSize(1, 1)));
    ASSERT_TRUE(onScreen && near(onScreen->pixel(0, 0), red)) << "our window shows on the screen";

    // Leave our own program out, as the recorder does.
    X11ScreenSource source(*x11, X11ScreenSource::Options {});
    const ShareableContent content = source.currentContent();
    // Collects every listed application whose process ID is ours, so the filter can leave them all
    // out.
    std::vector<ShareableApplication> own;
    for (const auto& application : content.applications) {
        if (application.processID == QCoreApplication::applicationPid())
            own.push_back(application);
    }
    ASSERT_FALSE(own.empty());
    const ContentFilter filter = ContentFilter::display(display, own);
    ScreenStreamConfiguration configuration;
    // Converts the pixel rectangle to global points, then makes it relative to the display's frame
    // origin.
    configuration.sourceRect = display.globalPointsOf(QRectF(other)).translated(-display.frame.topLeft());
    configuration.width = 150; // half size each way
    configuration.height = 100;
    configuration.showsCursor = false;

    RecordingOutput output;
    auto stream = X11ScreenStream::create(filter, configuration, output);
    ASSERT_TRUE(stream) << stream.error().message.toStdString();
    // QCoro::waitFor blocks until the coroutine finishes.
    auto started = QCoro::waitFor((*stream)->startCapture());
    ASSERT_TRUE(started);
    QElapsedTimer waited;
    waited.start();
    // Sleeps rather than pumping events, because frames arrive on the stream's thread. Gives up
    // after 5 s.
    while (output.frames().size() < 4 && waited.elapsed() < 5000)
        QThread::msleep(10);
    auto stopped = QCoro::waitFor((*stream)->stopCapture());
    ASSERT_TRUE(stopped);
    const std::vector<ScreenFrame> frames = output.frames();
    ASSERT_GE(frames.size(), 4u);
    EXPECT_FALSE(output.stopError());

    // The first frame holds the area, scaled, with what lies under our window; the screen does not change
    // after it, so the next ones are idle.
    const ScreenFrame& first = frames.front();
    ASSERT_EQ(first.status, ScreenFrame::Status::complete);
    ASSERT_EQ(first.image.size(), QSize(150, 100));
    EXPECT_EQ(first.image.format(), QImage::Format_RGB32);
    // Scaled by half, our window spans (50–100, 30–70). The centre (75, 50) and (55, 35) lie
    // inside it, and the corners lie outside. All four must be blue, showing our red window was
    // left out.
    for (const QPoint probe : { QPoint(75, 50), QPoint(5, 5), QPoint(144, 95), QPoint(55, 35) })
        EXPECT_TRUE(near(first.image.pixel(probe), blue))
            << probe.x() << "," << probe.y() << ": " << std::hex << first.image.pixel(probe);
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].status, ScreenFrame::Status::idle) << i;
        EXPECT_TRUE(frames[i].image.isNull()) << i;
        // At most 15 frames a second, stamped on the steady clock.
        EXPECT_GE(frames[i].presentationTime - frames[i - 1].presentationTime, 1.0 / 15 - 0.005) << i;
    }
    // Seconds on the steady clock, the same clock the frames are stamped with.
    const double now
        = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    EXPECT_LE(frames.back().presentationTime, now);
    EXPECT_GT(frames.front().presentationTime, now - 10);

    // Nothing arrives once the stream has stopped.
    const size_t count = output.frames().size();
    // 150 ms covers more than two frame intervals at 15 a second.
    QThread::msleep(150);
    EXPECT_EQ(output.frames().size(), count);
    client->destroy(otherWindow);
}

TEST(ScreenStreamX11Test, QuickGIFOfAWindowHoldsItsPixels)
{
    X11Connection* x11 = X11Connection::application();
    ASSERT_NE(x11, nullptr) << "this test needs an X server";
    auto client = X11TestClient::connect();
    ASSERT_NE(client, nullptr);
    const ShareableDisplay display = DisplayRegistry::displays().front();
    const QRect window(display.pixelFrame.topLeft() + QPoint(600, 300), QSize(240, 160));
    const QColor green(40, 200, 90);
    const xcb_window_t id = client->show(X11TestClient::Window::at(window, green).unmanaged());
    ASSERT_TRUE(client->waitUntilShown(id));

    QTemporaryDir folder;
    LiveCaptureEnvironment live;
    ASSERT_TRUE(live.hasScreens());
    FakeTimer timer;
    // Every part comes from the live environment, except the timer, which is a FakeTimer.
    const CaptureEnvironment environment { .screens = *live.screens,
        .access = live.access,
        .displays = live.displays,
        .timer = timer,
        .clock = Clock::system(),
        .analytics = live.usage,
        .alerts = live.alerts,
        .ownProcessID = QCoreApplication::applicationPid() };
    const QList<UsageEvent>& usage = live.usage.events;
    std::optional<CaptureResult> result;
    auto recorder = std::make_shared<QtQuickGIFRecorder>(
        folder.filePath(QStringLiteral("Quick GIF.gif")), [&](CaptureResult r) { result = std::move(r); },
        environment, X11ScreenStream::factory());
    // Insetting the 240 × 160 window by 20 on each side gives a 200 × 120 area, the GIF size
    // checked below.
    const QRectF area = display.globalPointsOf(QRectF(window.adjusted(20, 20, -20, -20)))
                            .translated(-display.frame.topLeft());
    recorder->start(AreaSelection { display.displayID, area, std::nullopt }, false);
    QElapsedTimer waited;
    waited.start();
    // Pumps events for 600 ms so the recorder starts and captures before stop.
    while (waited.elapsed() < 600)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(recorder->isStarted());
    recorder->stop();
    // Waits up to 8 s in all for the result callback.
    while (!result && waited.elapsed() < 8000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->has_value()) << result->error().message().toStdString();
    QImageReader reader(result->value().toLocalFile());
    const QImage first = reader.read();
    ASSERT_EQ(first.size(), QSize(200, 120));
    const QColor middle = first.pixelColor(100, 60);
    // A tolerance of 8 per channel allows for colour change in encoding.
    EXPECT_NEAR(middle.red(), green.red(), 8);
    EXPECT_NEAR(middle.green(), green.green(), 8);
    EXPECT_NEAR(middle.blue(), green.blue(), 8);
    // Exactly one usage event is expected from the finished recording.
    EXPECT_EQ(usage.size(), 1u);
    client->destroy(id);
}

} // namespace glimplet
