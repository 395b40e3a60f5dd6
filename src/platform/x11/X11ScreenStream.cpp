/*
 * Runs a screen stream on a worker thread. create() checks for an X session, turns the configured
 * source rectangle into root pixels on one display, and opens a separate connection; the
 * constructor builds a reader and a composer over that connection. startCapture() starts run() on
 * a jthread, and run() calls grab() at most once per minimum frame interval, handing each frame or
 * idle mark to the output. The stop token, condition variable and mutex are shared between
 * waitUntil() and the stop paths, and stopCapture() and the destructor join the thread, so no
 * frame is in progress once they return.
 */
#include "platform/x11/X11ScreenStream.h"

#include "platform/geometry/EnclosingPixels.h"
#include "platform/log/Log.h"
#include "platform/x11/DisplayRegistry.h"
#include "platform/x11/ScreenFrame.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ImageReader.h"
#include "platform/x11/X11WindowComposer.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <xcb/xcb.h>

namespace glimplet {

namespace {

// Reading the screen may fail for a moment (a window unmapping under the grab); only a run of failures
// ends the stream.
constexpr int kFailuresBeforeStopping = 15;
// How long windows get to paint into the images the server starts keeping for them.
constexpr std::chrono::milliseconds kRedirectionSettleTime { 150 };

} // namespace

// Each check fails with its own ScreenError before anything is opened. The area is passed through
// enclosingPixels and clipped to the display's pixel frame, so a source rect lying wholly off that
// display gives an empty grab and the third error.
std::expected<std::unique_ptr<ScreenStream>, ScreenError> X11ScreenStream::create(
    const ContentFilter& filter, const ScreenStreamConfiguration& configuration, ScreenStreamOutput& output)
{
    if (!X11Connection::application())
        return std::unexpected(ScreenError { QStringLiteral("Screen recording needs an X11 session.") });
    const auto display = DisplayRegistry::display(filter.displayID);
    if (!display)
        return std::unexpected(
            ScreenError { QStringLiteral("The selected display is no longer connected.") });
    const QRect grab
        = enclosingPixels(display->pixelRectOf(configuration.sourceRect)).intersected(display->pixelFrame);
    if (grab.isEmpty())
        return std::unexpected(ScreenError { QStringLiteral("Select an area on a single display.") });
    // A connection of the stream's own: the thread never shares Qt's, whose replies Qt's own thread reads.
    auto x11 = X11Connection::open();
    if (!x11)
        return std::unexpected(ScreenError { QStringLiteral("Glimplet could not connect to the X server.") });
    return std::unique_ptr<ScreenStream>(
        new X11ScreenStream(std::move(x11), grab, filter, configuration, output));
}

// The reader holds a reference to *m_x11 and the composer to both; members are initialized in
// declaration order, not list order, so m_x11, m_reader and m_composer must stay declared in this
// order.
X11ScreenStream::X11ScreenStream(std::unique_ptr<X11Connection> x11, QRect grab, ContentFilter filter,
    ScreenStreamConfiguration configuration, ScreenStreamOutput& output)
    : m_x11(std::move(x11))
    , m_reader(std::make_unique<X11ImageReader>(*m_x11))
    // A window may go at any moment of a recording; the frame is still worth having without it.
    , m_composer(std::make_unique<X11WindowComposer>(*m_x11, *m_reader,
          X11WindowComposer::Policy { .skipUnreadableWindows = true, .probeRootBackground = false }))
    , m_grab(grab)
    , m_filter(std::move(filter))
    , m_configuration(configuration)
    , m_output(output)
{ }

// request_stop wakes waitUntil() through the stop token, so the join waits at most for the grab in
// progress. Joining here, before any member is destroyed, keeps run() from touching the
// connection, reader or composer after they go.
X11ScreenStream::~X11ScreenStream()
{
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}

// A call while the thread runs does nothing. The task finishes at once, without waiting for a
// first frame.
QCoro::Task<std::expected<void, ScreenError>> X11ScreenStream::startCapture()
{
    if (!m_thread.joinable())
        m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
    co_return std::expected<void, ScreenError> {};
}

// After the join, joinable() is false, so a later startCapture() starts a new thread.
QCoro::Task<std::expected<void, ScreenError>> X11ScreenStream::stopCapture()
{
    if (m_thread.joinable()) {
        m_thread.request_stop();
        // The frame in progress finishes first; the main thread goes on meanwhile.
        auto joined = QtConcurrent::run([this] { m_thread.join(); });
        co_await joined;
    }
    co_return std::expected<void, ScreenError> {};
}

// The predicate never holds, so the wait ends only at `when` or when a stop is requested, which
// the stop-token overload wakes at once. The return tells the caller whether to go on. m_mutex is
// taken only here, for the condition variable.
bool X11ScreenStream::waitUntil(std::stop_token& stop, std::chrono::steady_clock::time_point when)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_until(lock, stop, when, [] { return false; });
    return !stop.stop_requested();
}

void X11ScreenStream::run(std::stop_token stop)
{
    bool composing = !m_filter.leavesNothingOut() && m_x11->hasComposite();
    bool retained = false;
    // With a compositing manager running, the server already keeps window images. Otherwise
    // redirection is retained for the whole stream; if that fails, composing is dropped and
    // left-out windows stay in the frames.
    if (composing && !m_x11->compositorRunning()) {
        retained = m_x11->retainRedirection();
        composing = retained;
        // A stop during the settle time still releases the redirection before returning.
        if (retained && !waitUntil(stop, std::chrono::steady_clock::now() + kRedirectionSettleTime)) {
            m_x11->releaseRedirection();
            return;
        }
    }

    // The interval has a floor of 1 ms. For example, minimumFrameInterval 1/30 gives about 33.3
    // ms, while 0 or a negative value gives 1 ms.
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(m_configuration.minimumFrameInterval, 0.001)));
    QImage previous;
    int failures = 0;
    while (!stop.stop_requested()) {
        const auto taken = std::chrono::steady_clock::now();
        auto image = grab(composing);
        // A stop that arrives during a grab drops that frame rather than handing it to an output
        // that may be stopping.
        if (stop.stop_requested())
            break;
        if (!image) {
            // A broken connection ends the stream at once. Other failures are tolerated until 15
            // come in a row; 14 failures followed by a success reset the count to 0.
            if (xcb_connection_has_error(m_x11->connection()) || ++failures >= kFailuresBeforeStopping) {
                m_output.streamDidStop(image.error());
                break;
            }
        } else {
            failures = 0;
            ScreenFrame frame;
            frame.presentationTime = steadySeconds(taken);
            // Pixels are compared with the last image sent. An idle frame carries only its time,
            // and previous keeps the last frame that had an image.
            if (!previous.isNull() && *image == previous) {
                frame.status = ScreenFrame::Status::idle;
            } else {
                frame.image = *image;
                previous = std::move(*image);
            }
            m_output.streamDidOutput(std::move(frame), ScreenOutputType::screen);
        }
        // Counted from this frame's own stamp: a frame taken late must not pull the next one closer to it
        // than the interval allows.
        auto next = taken + interval;
        const auto now = std::chrono::steady_clock::now();
        // With taken at 0 ms, a 33 ms interval and a grab that took 50 ms, next is 33 ms, which is
        // earlier than now (50 ms). next then becomes now, so the loop grabs again without
        // waiting.
        if (next < now)
            next = now;
        if (!waitUntil(stop, next))
            break;
    }
    // Only a redirection retained by this run is released.
    if (retained)
        m_x11->releaseRedirection();
}

// Reads the grab area from the root, composes left-out windows away, draws the pointer, scales to
// the configured size and returns RGB32.
std::expected<QImage, ScreenError> X11ScreenStream::grab(bool composing)
{
    auto read = m_reader->readRoot(m_grab);
    if (!read)
        return std::unexpected(read.error());
    QImage image = read->format() == QImage::Format_RGB32 ? std::move(*read)
                                                          : read->convertToFormat(QImage::Format_RGB32);
    if (composing) {
        std::vector<X11Layer> stack = m_composer->layers(m_grab);
        m_composer->markExcluded(stack, m_filter);
        // When composing fails, the uncomposed root image is kept, so the left-out windows show in
        // that frame.
        if (auto composed = m_composer->compose(image, m_grab, stack))
            image = std::move(*composed);
    }
    if (m_configuration.showsCursor)
        m_composer->drawCursor(image, m_grab);
    // A width or height of zero or less keeps the grabbed size on that axis. For example, width
    // 1280 with height 0 on a 1920×1080 grab scales to 1280×1080, since the aspect ratio is
    // ignored.
    const int width = m_configuration.width > 0 ? m_configuration.width : image.width();
    const int height = m_configuration.height > 0 ? m_configuration.height : image.height();
    if (image.width() != width || image.height() != height)
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // scaled() may return another format, so the image is converted again.
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // The same words as a capture whose image could not be made.
    if (image.isNull())
        return std::unexpected(
            ScreenError { QStringLiteral("Glimplet could not create the preview image.") });
    return image;
}

} // namespace glimplet
