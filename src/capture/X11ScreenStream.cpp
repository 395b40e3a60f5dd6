/*
 * Streams frames of one screen area on X11 from a worker thread to a ScreenStreamOutput. create
 * checks the session, the display and the area, then opens a connection for the stream alone.
 * startCapture starts a thread that runs the grab loop at the configured interval, and stopCapture
 * or the destructor stops and joins that thread. Unchanged images are sent as idle frames without
 * pixels. When the filter leaves windows out and the server has Composite, each grab repaints the
 * excluded windows' area from the wallpaper and the other windows' own images.
 */
#include "capture/X11ScreenStream.h"

#include "platform/log/Log.h"
#include "platform/x11/DisplayRegistry.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ImageReader.h"
#include "platform/x11/X11WindowScanner.h"

#include <QCoroFuture>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <xcb/composite.h>
#include <xcb/shape.h>

namespace glimplet {

namespace {

// Reading the screen may fail for a moment (a window unmapping under the grab); only a run of failures
// ends the stream.
constexpr int kFailuresBeforeStopping = 15;
// How long windows get to paint into the images the server starts keeping for them.
constexpr std::chrono::milliseconds kRedirectionSettleTime { 150 };

// The slack keeps float noise from widening the rectangle: left 10.0000001 still floors to 10.
// Width and height are at least 1.
QRect enclosingPixels(const QRectF& r)
{
    constexpr qreal slack = 1e-6;
    const int left = int(std::floor(r.left() + slack));
    const int top = int(std::floor(r.top() + slack));
    const int right = int(std::ceil(r.right() - slack));
    const int bottom = int(std::ceil(r.bottom() - slack));
    return QRect(QPoint(left, top), QSize(std::max(right - left, 1), std::max(bottom - top, 1)));
}

// Seconds since the steady clock's own epoch, so presentation times only compare with each other.
double steadySeconds(std::chrono::steady_clock::time_point time)
{
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

} // namespace

// One viewable top-level window over the grab area, in the order the scanner lists them.
struct X11ScreenStream::Layer {
    X11TopLevel top;
    bool excluded = false;
    // Where the window shows, in root pixels (its shape, when it has one).
    QRegion region;
};

std::expected<std::unique_ptr<ScreenStream>, CaptureError> X11ScreenStream::create(
    const ContentFilter& filter, const ScreenStreamConfiguration& configuration, ScreenStreamOutput& output)
{
    if (!X11Connection::application())
        return std::unexpected(
            CaptureError::failed(QStringLiteral("Screen recording needs an X11 session.")));
    const auto display = DisplayRegistry::display(filter.displayID);
    if (!display)
        return std::unexpected(
            CaptureError::failed(QStringLiteral("The selected display is no longer connected.")));
    // The source rectangle becomes pixels rounded outward and clipped to the display, so an area
    // lying off the display ends as empty.
    const QRect grab
        = enclosingPixels(display->pixelRectOf(configuration.sourceRect)).intersected(display->pixelFrame);
    if (grab.isEmpty())
        return std::unexpected(CaptureError::failed(QStringLiteral("Select an area on a single display.")));
    // A connection of the stream's own: the thread never shares Qt's, whose replies Qt's own thread reads.
    auto x11 = X11Connection::open();
    if (!x11)
        return std::unexpected(
            CaptureError::failed(QStringLiteral("Glimplet could not connect to the X server.")));
    return std::unique_ptr<ScreenStream>(
        new X11ScreenStream(std::move(x11), grab, filter, configuration, output));
}

X11ScreenStream::X11ScreenStream(std::unique_ptr<X11Connection> x11, QRect grab, ContentFilter filter,
    ScreenStreamConfiguration configuration, ScreenStreamOutput& output)
    : m_x11(std::move(x11))
    , m_reader(std::make_unique<X11ImageReader>(*m_x11))
    , m_grab(grab)
    , m_filter(std::move(filter))
    , m_configuration(configuration)
    , m_output(output)
{ }

X11ScreenStream::~X11ScreenStream()
{
    // Asks the loop to stop and waits for it, so the thread never outlives the stream it reads
    // from.
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}

QCoro::Task<std::expected<void, CaptureError>> X11ScreenStream::startCapture()
{
    // A second start while the thread runs does nothing.
    if (!m_thread.joinable())
        m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
    co_return std::expected<void, CaptureError> {};
}

QCoro::Task<std::expected<void, CaptureError>> X11ScreenStream::stopCapture()
{
    if (m_thread.joinable()) {
        m_thread.request_stop();
        // The frame in progress finishes first; the main thread goes on meanwhile.
        auto joined = QtConcurrent::run([this] { m_thread.join(); });
        co_await joined;
    }
    co_return std::expected<void, CaptureError> {};
}

bool X11ScreenStream::waitUntil(std::stop_token& stop, std::chrono::steady_clock::time_point when)
{
    std::unique_lock lock(m_mutex);
    // The predicate never holds, so the wait ends only at the deadline or when a stop is
    // requested; the result tells the caller which one happened.
    m_wake.wait_until(lock, stop, when, [] { return false; });
    return !stop.stop_requested();
}

void X11ScreenStream::run(std::stop_token stop)
{
    // Composing is needed only when the filter leaves something out, and it needs the Composite
    // extension.
    bool composing = !m_filter.leavesNothingOut() && m_x11->hasComposite();
    bool retained = false;
    // With no compositor running, windows have no offscreen images until they are redirected here.
    // If redirection is refused, the loop falls back to plain grabs.
    if (composing && !m_x11->compositorRunning()) {
        retained = m_x11->retainRedirection();
        composing = retained;
        // A stop during the settle time releases the redirection before returning.
        if (retained && !waitUntil(stop, std::chrono::steady_clock::now() + kRedirectionSettleTime)) {
            m_x11->releaseRedirection();
            return;
        }
    }

    // The interval is at least 1 ms; a minimum interval of 1/30 s gives about 33 ms.
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::max(m_configuration.minimumFrameInterval, 0.001)));
    auto next = std::chrono::steady_clock::now();
    QImage previous;
    int failures = 0;
    while (!stop.stop_requested()) {
        const auto taken = std::chrono::steady_clock::now();
        auto image = grab(composing);
        if (stop.stop_requested())
            break;
        if (!image) {
            // A broken connection ends the stream at once; other failures end it only after 15 in
            // a row, since a success resets the count.
            if (xcb_connection_has_error(m_x11->connection()) || ++failures >= kFailuresBeforeStopping) {
                m_output.streamDidStop(image.error());
                break;
            }
        } else {
            failures = 0;
            ScreenFrame frame;
            frame.presentationTime = steadySeconds(taken);
            // An image equal to the last one sent goes out as an idle frame, and the last image is
            // kept for the next comparison.
            if (!previous.isNull() && *image == previous) {
                frame.status = ScreenFrame::Status::idle;
            } else {
                frame.image = *image;
                previous = std::move(*image);
            }
            m_output.streamDidOutput(std::move(frame), ScreenOutputType::screen);
        }
        // Frames keep a fixed cadence, but after a slow grab the schedule restarts from now
        // instead of sending a burst of late frames.
        next += interval;
        const auto now = std::chrono::steady_clock::now();
        if (next < now)
            next = now;
        if (!waitUntil(stop, next))
            break;
    }
    // Every exit from the loop reaches here, so redirection taken above is released.
    if (retained)
        m_x11->releaseRedirection();
}

std::expected<QImage, CaptureError> X11ScreenStream::grab(bool composing)
{
    auto read = m_reader->readRoot(m_grab);
    if (!read)
        return std::unexpected(CaptureError::failed(read.error().message));
    // Frames are kept as RGB32 so that equality checks and painting see one format.
    QImage image = read->format() == QImage::Format_RGB32 ? std::move(*read)
                                                          : read->convertToFormat(QImage::Format_RGB32);
    if (composing) {
        const std::vector<Layer> stack = layers();
        QRegion excluded;
        for (const Layer& layer : stack) {
            if (layer.excluded)
                excluded += layer.region;
        }
        // Only excluded parts inside the grab area matter; with none, the grab is used as read.
        excluded &= QRegion(m_grab);
        if (!excluded.isEmpty())
            compose(image, stack, excluded);
    }
    if (m_configuration.showsCursor)
        drawCursor(image);
    // A zero width or height in the configuration keeps the grabbed size; otherwise the image is
    // stretched to the requested size without keeping proportions.
    const int width = m_configuration.width > 0 ? m_configuration.width : image.width();
    const int height = m_configuration.height > 0 ? m_configuration.height : image.height();
    if (image.width() != width || image.height() != height)
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return std::unexpected(CaptureError::imageEncodingFailed());
    return image;
}

std::vector<X11ScreenStream::Layer> X11ScreenStream::layers()
{
    xcb_connection_t* c = m_x11->connection();
    X11WindowScanner scanner(*m_x11);
    std::vector<Layer> result;
    for (const X11TopLevel& top : scanner.topLevels()) {
        if (top.viewable && !top.inputOnly && top.outer.intersects(m_grab))
            result.push_back({ top, false, QRegion(top.outer) });
    }
    if (m_x11->hasShape()) {
        // All shape requests are sent before any reply is read, so the round trips overlap.
        std::vector<xcb_shape_get_rectangles_cookie_t> cookies;
        for (const Layer& layer : result)
            cookies.push_back(xcb_shape_get_rectangles(c, layer.top.window, XCB_SHAPE_SK_BOUNDING));
        for (size_t i = 0; i < result.size(); ++i) {
            XcbReply<xcb_shape_get_rectangles_reply_t> reply(
                xcb_shape_get_rectangles_reply(c, cookies[i], nullptr));
            if (!reply)
                continue;
            // Shape rectangles are relative to the window's inside, past its border.
            const QPoint origin = result[i].top.outer.topLeft()
                + QPoint(result[i].top.borderWidth, result[i].top.borderWidth);
            QRegion region;
            const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply.get());
            const int count = xcb_shape_get_rectangles_rectangles_length(reply.get());
            for (int r = 0; r < count; ++r)
                region += QRect(
                    origin.x() + rects[r].x, origin.y() + rects[r].y, rects[r].width, rects[r].height);
            // A window whose shape reply fails keeps its outer rectangle as its region.
            result[i].region = region.intersected(result[i].top.outer);
        }
    }
    std::vector<xcb_window_t> clients;
    for (const Layer& layer : result)
        clients.push_back(layer.top.client);
    const auto facts = scanner.facts(clients);
    for (Layer& layer : result) {
        const auto fact = std::find_if(facts.begin(), facts.end(),
            [&](const X11WindowFacts& f) { return f.window == layer.top.client; });
        const auto application = fact != facts.end() ? fact->application() : std::nullopt;
        // Exclusion is decided from the client window, its application when known, and the frame
        // window.
        layer.excluded = m_filter.excludes(layer.top.client, application, layer.top.window);
    }
    return result;
}

void X11ScreenStream::compose(QImage& image, const std::vector<Layer>& stack, const QRegion& excluded)
{
    // Repaint the left-out part from the bottom up without the left-out windows.
    const QRect bounds = excluded.boundingRect();
    // Drawing starts from the wallpaper under the excluded bounds, where no window covers it.
    QImage area = rootBackground(bounds);
    QPainter painter(&area);
    painter.translate(-bounds.topLeft());
    for (const Layer& layer : stack) {
        if (layer.excluded)
            continue;
        const QRegion visible = layer.region.intersected(bounds);
        if (visible.isEmpty())
            continue;
        const QRect part = visible.boundingRect();
        const auto pixels = windowImage(layer, part);
        if (!pixels)
            continue;
        painter.setClipRegion(visible);
        // Windows with alpha blend over what lies under them; opaque ones replace it.
        painter.setCompositionMode(pixels->hasAlphaChannel() ? QPainter::CompositionMode_SourceOver
                                                             : QPainter::CompositionMode_Source);
        painter.drawImage(part.topLeft(), *pixels);
    }
    painter.end();

    QPainter onto(&image);
    onto.translate(-m_grab.topLeft());
    // Only the excluded region of the grab is replaced; the translation maps root coordinates to
    // the grab image's corner.
    onto.setClipRegion(excluded);
    onto.setCompositionMode(QPainter::CompositionMode_Source);
    onto.drawImage(bounds.topLeft(), area);
}

std::optional<QImage> X11ScreenStream::windowImage(const Layer& layer, const QRect& rootArea)
{
    xcb_connection_t* c = m_x11->connection();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    XcbReply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, layer.top.window, pixmap)));
    if (error)
        return std::nullopt;
    // The root area is turned into coordinates relative to the window's outer corner.
    auto image = m_reader->read(
        pixmap, rootArea.translated(-layer.top.outer.topLeft()), layer.top.depth, layer.top.visual);
    // The named pixmap is freed whether or not the read succeeded.
    xcb_free_pixmap(c, pixmap);
    if (!image)
        return std::nullopt;
    return std::move(*image);
}

QImage X11ScreenStream::rootBackground(const QRect& area)
{
    xcb_connection_t* c = m_x11->connection();
    const xcb_screen_t* screen = m_x11->screen();
    // Wallpaper setters publish the picture they put on the root window.
    for (const xcb_atom_t property : m_x11->atoms({ "_XROOTPMAP_ID", "ESETROOT_PMAP_ID" })) {
        if (property == XCB_ATOM_NONE)
            continue;
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, m_x11->root(), property, XCB_ATOM_PIXMAP, 0, 1), nullptr));
        // The property has to hold exactly one 32-bit pixmap id; other values are passed over.
        if (!reply || reply->format != 32 || reply->value_len != 1)
            continue;
        const xcb_pixmap_t pixmap = *static_cast<const xcb_pixmap_t*>(xcb_get_property_value(reply.get()));
        XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), nullptr));
        // A pixmap whose depth differs from the root's cannot be read with the root visual, so it
        // is skipped.
        if (!geometry || geometry->depth != screen->root_depth)
            continue;
        const QRect tile(0, 0, geometry->width, geometry->height);
        // If the wallpaper covers the area, only that part is read; otherwise the whole tile is
        // read and repeated.
        const QRect wanted = tile.contains(area) ? area : tile;
        auto pixels = m_reader->read(pixmap, wanted, geometry->depth, screen->root_visual);
        if (!pixels)
            continue;
        if (wanted == area)
            return pixels->convertToFormat(QImage::Format_RGB32);
        QImage tiled(area.size(), QImage::Format_RGB32);
        QPainter painter(&tiled);
        // The brush origin lines the tiles up with root (0, 0): for an area at (100, 50) the tile
        // starts 100 and 50 pixels before the image's corner.
        painter.setBrushOrigin(-area.topLeft());
        painter.fillRect(tiled.rect(), QBrush(*pixels));
        return tiled;
    }
    // Without a usable wallpaper, the uncovered background is black.
    QImage black(area.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    return black;
}

void X11ScreenStream::drawCursor(QImage& image)
{
    const auto cursor = m_reader->cursor();
    if (!cursor)
        return;
    const QRect where(cursor->topLeft, cursor->image.size());
    // The cursor image is placed in root coordinates and drawn only when it overlaps the grab,
    // shifted by the grab's corner.
    if (!where.intersects(m_grab))
        return;
    QPainter painter(&image);
    painter.drawImage(where.topLeft() - m_grab.topLeft(), cursor->image);
}

} // namespace glimplet
