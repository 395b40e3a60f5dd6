/*
 * Captures displays and single windows on X11 as coroutine tasks, and lists the shareable
 * displays, windows and applications. A display capture reads the root window over the wanted
 * rectangle. When the filter leaves windows out, it either composes the screen from window images
 * kept by Composite redirection or, failing that, hides the program's own windows for the moment
 * of the read. A window capture finds the top-level window again and reads its off-screen image
 * through redirection, or else cuts it out of the root image. Both paths can draw the pointer,
 * fill parts beyond the screen with black and scale to the configured size. Reading goes through
 * m_reader, and m_composer, built over it, supplies the layers, the exclusions and the
 * composition.
 */
#include "platform/x11/X11ScreenSource.h"

#include "platform/geometry/EnclosingPixels.h"
#include "platform/log/Log.h"
#include "platform/x11/DisplayRegistry.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowScanner.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWindow>
#include <cmath>
#include <set>
#include <xcb/composite.h>
#include <xcb/shape.h>

namespace glimplet {

namespace {

const ScreenError displayGone { QStringLiteral("Glimplet could not find the selected display.") };
const ScreenError areaOffDisplay { QStringLiteral("The selected area is not on the display.") };
const ScreenError unscalable { QStringLiteral("Glimplet could not create the preview image.") };

// Holds the server's off-screen window images for as long as it lives, unless a compositing manager
// keeps them anyway.
class Redirection {
public:
    // With a compositing manager running, the window images already exist and nothing is retained.
    // Otherwise redirection is retained on the connection, and the images are usable only if that
    // succeeded.
    explicit Redirection(X11Connection& x11)
        : m_x11(x11)
    {
        if (x11.compositorRunning()) {
            m_usable = true;
            return;
        }
        m_retained = x11.retainRedirection();
        m_usable = m_retained;
    }
    ~Redirection()
    {
        // Only a redirection this object retained is released, so a compositor's own redirection
        // is never touched.
        if (m_retained)
            m_x11.releaseRedirection();
    }
    Redirection(const Redirection&) = delete;
    Redirection& operator=(const Redirection&) = delete;

    bool usable() const { return m_usable; }
    // The images are new: their windows need a moment to paint into them.
    bool fresh() const { return m_retained; }

private:
    X11Connection& m_x11;
    bool m_retained = false;
    bool m_usable = false;
};

// A size of zero or less keeps the image's own size on that axis. For example, 1920 × 1080 with
// width 960 and height 0 becomes 960 × 1080, since the aspect ratio is ignored.
ScreenResult<QImage> scaledTo(QImage image, const ScreenshotConfiguration& configuration)
{
    const int width = configuration.width > 0 ? configuration.width : image.width();
    const int height = configuration.height > 0 ? configuration.height : image.height();
    if (image.width() == width && image.height() == height)
        return image;
    QImage scaled = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return std::unexpected(unscalable);
    return scaled;
}

// The window that holds `window` among the root's children: the window manager's frame around it, or the
// window itself when it has none.
xcb_window_t topLevelAncestor(X11Connection& x11, xcb_window_t window)
{
    xcb_connection_t* c = x11.connection();
    // The walk climbs at most 16 parents and stops at the root's child, at a window with no
    // parent, or when a query fails; after 16 steps the last window reached is returned.
    for (int depth = 0; depth < 16; ++depth) {
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree || tree->parent == x11.root() || tree->parent == XCB_NONE)
            return window;
        window = tree->parent;
    }
    return window;
}

} // namespace

std::unique_ptr<X11ScreenSource> X11ScreenSource::create()
{
    return create(Options {});
}

std::unique_ptr<X11ScreenSource> X11ScreenSource::create(Options options)
{
    X11Connection* x11 = X11Connection::application();
    // Without an X connection for the application there is no source at all, which lets callers
    // choose another platform.
    if (!x11)
        return nullptr;
    return std::make_unique<X11ScreenSource>(*x11, options);
}

// The composer reads window images and the background through m_reader, and it is told to report
// unreadable windows instead of skipping them.
X11ScreenSource::X11ScreenSource(X11Connection& x11, Options options)
    : m_x11(x11)
    , m_options(options)
    , m_reader(x11)
    , m_composer(x11, m_reader, { .skipUnreadableWindows = false, .probeRootBackground = true })
{ }

bool X11ScreenSource::canCompose()
{
    return m_options.useComposite && m_x11.hasComposite();
}

ShareableContent X11ScreenSource::currentContent()
{
    // Windows are scanned against the displays just found; applications are gathered from the
    // windows without duplicates, in the order they are first seen.
    ShareableContent content;
    content.displays = DisplayRegistry::displays(&m_x11);
    content.windows = X11WindowScanner(m_x11).shareableWindows(content.displays);
    for (const auto& w : content.windows) {
        if (w.owningApplication
            && std::find(content.applications.begin(), content.applications.end(), *w.owningApplication)
                == content.applications.end())
            content.applications.push_back(*w.owningApplication);
    }
    return content;
}

QCoro::Task<ScreenResult<ShareableContent>> X11ScreenSource::shareableContent()
{
    // A broken connection is reported before any request would be sent on it.
    if (xcb_connection_has_error(m_x11.connection()))
        co_return std::unexpected(ScreenError { QStringLiteral("The connection to the X server was lost.") });
    co_return currentContent();
}

std::vector<OnScreenWindowEntry> X11ScreenSource::onScreenWindowList()
{
    // Here a lost connection gives an empty list rather than an error.
    if (xcb_connection_has_error(m_x11.connection()))
        return {};
    return glimplet::onScreenWindowList(currentContent());
}

QCoro::Task<ScreenResult<QImage>> X11ScreenSource::captureImage(
    ContentFilter filter, ScreenshotConfiguration configuration)
{
    if (xcb_connection_has_error(m_x11.connection()))
        co_return std::unexpected(ScreenError { QStringLiteral("The connection to the X server was lost.") });
    if (filter.kind == ContentFilter::Kind::window)
        co_return co_await captureWindow(std::move(filter), std::move(configuration));
    co_return co_await captureDisplay(std::move(filter), std::move(configuration));
}

QCoro::Task<> X11ScreenSource::waitForHiddenWindows()
{
    if (xcb_connection_has_error(m_x11.connection()))
        co_return;
    // Looked up now: a hidden window that Qt deletes in a moment leaves its list, while the frame the window
    // manager drew around it may stay on screen a little longer. The server answers in order, so on Qt's
    // own connection these answers already come after Qt's unmaps.
    std::vector<xcb_window_t> leaving;
    // Only native top-level windows that Qt has hidden are waited for; their frames are looked up
    // through the window tree.
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->parent() || window->isVisible() || !window->handle())
            continue;
        const xcb_window_t top = topLevelAncestor(m_x11, xcb_window_t(window->winId()));
        if (m_x11.isViewable(top))
            leaving.push_back(top);
    }
    // A window manager unmaps a frame when it gets round to it.
    const QDeadlineTimer deadline(m_options.hiddenWindowTimeout);
    while (!leaving.empty() && !deadline.hasExpired()) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        std::erase_if(leaving, [&](xcb_window_t window) { return !m_x11.isViewable(window); });
    }
}

QCoro::Task<ScreenResult<QImage>> X11ScreenSource::captureDisplay(
    ContentFilter filter, ScreenshotConfiguration configuration)
{
    // The display is looked up again by id, so a display unplugged since it was listed gives
    // displayGone.
    const auto displays = DisplayRegistry::displays(&m_x11);
    const auto display = std::find_if(displays.begin(), displays.end(),
        [&](const ShareableDisplay& d) { return d.displayID == filter.displayID; });
    if (display == displays.end())
        co_return std::unexpected(displayGone);

    // The wanted pixels, and the part of them that lies on the display.
    const QRect wanted = configuration.sourceRect
        ? enclosingPixels(display->pixelRectOf(*configuration.sourceRect))
        : display->pixelFrame;
    // Only the part on the display can be read. For example, on a 1920 × 1080 display at (0, 0), a
    // wanted area of (1800, 1000, 200, 200) gives a grab of (1800, 1000, 120, 80).
    const QRect grab = wanted.intersected(display->pixelFrame);
    if (grab.isEmpty())
        co_return std::unexpected(areaOffDisplay);

    auto read = co_await readLeavingOut(grab, filter);
    if (!read)
        co_return std::unexpected(read.error());
    QImage image = std::move(*read);
    // The pointer is drawn before any padding, in the coordinates of the grabbed area.
    if (configuration.showsCursor)
        m_composer.drawCursor(image, grab);
    // In the example, the 120 × 80 read is drawn at (0, 0) of a black 200 × 200 image.
    if (grab != wanted) {
        // What lies beyond the display's edge is black.
        QImage whole(wanted.size(), QImage::Format_RGB32);
        whole.fill(Qt::black);
        QPainter painter(&whole);
        // Source mode copies the pixels as they are instead of blending them over the black.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(grab.topLeft() - wanted.topLeft(), image);
        painter.end();
        image = std::move(whole);
    }
    co_return scaledTo(std::move(image), configuration);
}

QCoro::Task<ScreenResult<QImage>> X11ScreenSource::readLeavingOut(QRect grab, ContentFilter filter)
{
    // With nothing to leave out, the screen is read as shown.
    if (filter.leavesNothingOut())
        co_return m_reader.readRoot(grab);

    // Which of the visible windows the filter leaves out.
    std::vector<X11Layer> stack = m_composer.layers();
    // The excluded flags that the layers in stack carry from this call are what both ways of
    // leaving windows out read below.
    QRegion excludedRegion = m_composer.markExcluded(stack, filter);
    excludedRegion &= QRegion(grab);
    // Excluded windows that lie wholly outside the grab need no special handling.
    if (excludedRegion.isEmpty())
        co_return m_reader.readRoot(grab);

    if (canCompose()) {
        // The redirection is scoped to this block, so it is held only while composing.
        Redirection redirection(m_x11);
        if (redirection.usable()) {
            if (redirection.fresh())
                co_await QCoro::sleepFor(m_options.settleTime);
            // Windows may have moved while they repainted.
            std::vector<X11Layer> settled = m_composer.layers();
            // Exclusion is carried over by frame window id; a window that appeared while the
            // images settled is not in the first stack and stays in the capture.
            for (auto& layer : settled) {
                const auto before = std::find_if(stack.begin(), stack.end(),
                    [&](const X11Layer& l) { return l.top.window == layer.top.window; });
                layer.excluded = before != stack.end() && before->excluded;
            }
            auto base = m_reader.readRoot(grab);
            // A failed base read is returned as it is; only a failed composition falls back to
            // hiding windows.
            if (!base)
                co_return base;
            auto composed = m_composer.compose(std::move(*base), grab, settled);
            if (composed)
                co_return composed;
            qCInfo(logPlatform) << "Composing the screen failed; hiding our own windows instead";
        }
    }

    // Without window images, only our own windows can be kept out: hidden for the moment of the grab.
    std::set<xcb_window_t> ownWindows;
    bool othersStay = false;
    // Excluded layers that touch the grab are split: the program's own are hidden by their client
    // window ids, and other programs' can only stay.
    for (const auto& layer : stack) {
        if (!layer.excluded || layer.region.intersected(grab).isEmpty())
            continue;
        if (layer.ours)
            ownWindows.insert(layer.top.client);
        else
            othersStay = true;
    }
    // The message is logged once per source, and the flag is shared with the window-capture
    // fallback.
    if (othersStay && !m_loggedFallback) {
        m_loggedFallback = true;
        qCInfo(logPlatform) << "Without the Composite extension, other programs' windows stay in captures";
    }
    // QPointer lets a window deleted during the wait be skipped when windows are shown again.
    std::vector<QPointer<QWindow>> hidden;
    for (QWindow* window : QGuiApplication::allWindows()) {
        if (window->isVisible() && ownWindows.contains(xcb_window_t(window->winId()))) {
            hidden.emplace_back(window);
            window->setVisible(false);
        }
    }
    // The wait gives the hidden windows time to leave the screen before it is read.
    if (!hidden.empty())
        co_await QCoro::sleepFor(m_options.settleTime);
    auto image = m_reader.readRoot(grab);
    // Windows are shown again whether or not the read succeeded.
    for (const auto& window : hidden) {
        if (window)
            window->setVisible(true);
    }
    co_return image;
}

QCoro::Task<ScreenResult<QImage>> X11ScreenSource::captureWindow(
    ContentFilter filter, ScreenshotConfiguration configuration)
{
    X11WindowScanner scanner(m_x11);
    // A window is matched by either its client id or its frame id, and only while it is viewable.
    const auto find = [&]() -> std::optional<X11TopLevel> {
        for (const auto& top : scanner.topLevels()) {
            if ((top.client == filter.windowID || top.window == filter.windowID) && top.viewable)
                return top;
        }
        return std::nullopt;
    };
    auto top = find();
    if (!top)
        co_return std::unexpected(windowGoneError());

    std::optional<Redirection> redirection;
    if (canCompose()) {
        redirection.emplace(m_x11);
        // After waiting for fresh images the window is looked up again, since it may have closed
        // or moved in the meantime.
        if (redirection->usable() && redirection->fresh()) {
            co_await QCoro::sleepFor(m_options.settleTime);
            top = find();
            if (!top)
                co_return std::unexpected(windowGoneError());
        }
    }
    const auto facts = scanner.facts({ top->client });
    if (facts.empty())
        co_return std::unexpected(windowGoneError());
    // The window with the frame the window manager draws around it, within the frame window.
    const QRect frame = facts.front().frameRect.intersected(top->outer);
    // A frame wholly outside its frame window leaves nothing to capture, so the window counts as
    // gone.
    if (frame.isEmpty())
        co_return std::unexpected(windowGoneError());

    ScreenResult<QImage> image = std::unexpected(windowGoneError());
    if (redirection && redirection->usable())
        image
            = m_composer.readWindowImage(top->window, frame.translated(-top->outer.topLeft()), top->depth, top->visual);
    if (!image) {
        if (!m_loggedFallback) {
            m_loggedFallback = true;
            qCInfo(logPlatform)
                << "Window images are not available; windows are cut out of the screen as shown";
        }
        // Without a window image, only the part of the frame on the root window can be read.
        const QRect onRoot = frame.intersected(
            QRect(0, 0, m_x11.screen()->width_in_pixels, m_x11.screen()->height_in_pixels));
        if (onRoot.isEmpty())
            co_return std::unexpected(windowGoneError());
        image = m_reader.readRoot(onRoot);
        if (!image)
            co_return image;
        // Parts of the frame beyond the screen stay black, and the read part is drawn at its
        // offset from the frame's corner.
        if (onRoot != frame) {
            QImage whole(frame.size(), QImage::Format_RGB32);
            whole.fill(Qt::black);
            QPainter painter(&whole);
            painter.drawImage(onRoot.topLeft() - frame.topLeft(), *image);
            painter.end();
            image = whole;
        }
    }
    // Redirection is released as soon as the pixels are read, before the pointer is drawn and the
    // image scaled.
    redirection.reset();
    QImage result = std::move(*image);
    // The pointer is placed using the frame's root coordinates.
    if (configuration.showsCursor)
        m_composer.drawCursor(result, frame);
    co_return scaledTo(std::move(result), configuration);
}

} // namespace glimplet
