/*
 * Acts as a second X client for tests. It creates plain-coloured windows with chosen EWMH and
 * ICCCM properties, and changes stacking, iconic state and the current desktop through client
 * messages to the root window. It also paints the root background and reads back geometry and
 * properties. show() only flushes, so callers use waitUntilShown() before relying on a window
 * being mapped or framed. The wait helpers poll the server while running the Qt event loop, so
 * windows of the process under test keep handling their events.
 */
#include "support/X11TestClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <xcb/xcb_icccm.h>

namespace glimplet {

namespace {

void pause()
{
    // Runs pending Qt events for up to 10 ms, then sleeps 10 ms so the polling loops do not spin.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(10);
}

bool hasProperty(X11Connection& x11, xcb_window_t window, const char* name)
{
    xcb_connection_t* c = x11.connection();
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, x11.atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4), nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}

} // namespace

bool windowManagerRunning(X11Connection& x11)
{
    xcb_connection_t* c = x11.connection();
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c,
        xcb_get_property(c, 0, x11.root(), x11.atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // A single window ID in _NET_SUPPORTING_WM_CHECK on the root is taken as the sign of a running
    // window manager; that window itself is not checked.
    return reply && reply->value_len == 1;
}

std::unique_ptr<X11TestClient> X11TestClient::connect()
{
    auto x11 = X11Connection::open();
    if (!x11)
        return nullptr;
    return std::unique_ptr<X11TestClient>(new X11TestClient(std::move(x11)));
}

xcb_window_t X11TestClient::show(const Window& window)
{
    xcb_connection_t* c = m_x11->connection();
    const xcb_window_t id = xcb_generate_id(c);
    const QRgb rgb = window.color.rgb();
    // The background pixel is packed as 0xRRGGBB, followed by the override-redirect flag, in the
    // order of the mask bits below.
    const uint32_t values[]
        = { uint32_t(qRed(rgb) << 16 | qGreen(rgb) << 8 | qBlue(rgb)), window.overrideRedirect ? 1u : 0u };
    const QRect& g = window.geometry;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, m_x11->root(), int16_t(g.x()), int16_t(g.y()),
        uint16_t(g.width()), uint16_t(g.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
        XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);

    const auto replace
        = [&](xcb_atom_t property, xcb_atom_t type, uint8_t format, uint32_t length, const void* data) {
              xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, property, type, format, length, data);
          };
    if (!window.title.isNull()) {
        const QByteArray utf8 = window.title.toUtf8();
        // The title is written both as the UTF-8 EWMH name and as the Latin-1 ICCCM name, so
        // readers of either property find it; only the second may lose characters outside Latin-1.
        replace(m_x11->atom("_NET_WM_NAME"), m_x11->atom("UTF8_STRING"), 8, uint32_t(utf8.size()),
            utf8.constData());
        const QByteArray latin1 = window.title.toLatin1();
        replace(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(latin1.size()), latin1.constData());
    }
    // A process ID of zero or below leaves _NET_WM_PID unset.
    if (window.processID > 0) {
        const uint32_t pid = uint32_t(window.processID);
        replace(m_x11->atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    if (!window.wmClass.isEmpty()) {
        // WM_CLASS holds two NUL-terminated strings, instance then class: "OtherProgram" becomes
        // "otherprogram", NUL, "OtherProgram", NUL, which is 26 bytes.
        const QByteArray both = window.wmClass.toLower() + '\0' + window.wmClass + '\0';
        replace(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, uint32_t(both.size()), both.constData());
    }
    if (!window.type.isEmpty()) {
        const xcb_atom_t type = m_x11->atom(window.type.constData());
        replace(m_x11->atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    }
    if (window.opacity) {
        // The scale maps 0 to 1 onto the full 32-bit range: 0.5 gives 2147483647, which is
        // 0x7FFFFFFF.
        const uint32_t opacity = uint32_t(*window.opacity * 0xffffffffu);
        replace(m_x11->atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL, 32, 1, &opacity);
    }
    // Position and size flagged as user-specified ask the window manager to keep the requested
    // geometry instead of placing the window itself.
    xcb_size_hints_t hints {};
    xcb_icccm_size_hints_set_position(&hints, 1, g.x(), g.y());
    xcb_icccm_size_hints_set_size(&hints, 1, g.width(), g.height());
    xcb_icccm_set_wm_normal_hints(c, id, &hints);

    xcb_map_window(c, id);
    // This flushes without waiting, so the window need not be mapped yet on return.
    xcb_flush(c);
    return id;
}

void X11TestClient::destroy(xcb_window_t window)
{
    xcb_destroy_window(m_x11->connection(), window);
    m_x11->sync();
}

void X11TestClient::askWindowManager(xcb_window_t window, const char* message, std::array<uint32_t, 5> data)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = m_x11->atom(message);
    std::copy(data.begin(), data.end(), event.data.data32);
    // Sending to the root with the substructure masks is how EWMH client messages reach the window
    // manager; with no window manager running, nothing acts on them.
    xcb_send_event(m_x11->connection(), 0, m_x11->root(),
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
}

void X11TestClient::raise(xcb_window_t window)
{
    // Through the window manager, as a pager asks (source 2: do as asked), and directly for windows it
    // does not manage.
    askWindowManager(window, "_NET_RESTACK_WINDOW", { 2, 0, XCB_STACK_MODE_ABOVE, 0, 0 });
    const uint32_t above[] = { XCB_STACK_MODE_ABOVE };
    // The direct restack is sent in every case, so windows the window manager does not manage are
    // raised as well.
    xcb_configure_window(m_x11->connection(), window, XCB_CONFIG_WINDOW_STACK_MODE, above);
    m_x11->sync();
}

void X11TestClient::iconify(xcb_window_t window)
{
    // ICCCM asks for iconic state this way and the window manager does the unmapping, so tests see
    // the result through waitUntilHidden().
    askWindowManager(window, "WM_CHANGE_STATE", { XCB_ICCCM_WM_STATE_ICONIC, 0, 0, 0, 0 });
    m_x11->sync();
}

void X11TestClient::setDesktopPattern(bool asWallpaper)
{
    xcb_connection_t* c = m_x11->connection();
    const xcb_screen_t* screen = m_x11->screen();
    // The tile is 7 by 5 pixels and repeats from the root's corner; the wallpaper is one pixmap
    // the size of the screen.
    const QSize size = asWallpaper ? QSize(screen->width_in_pixels, screen->height_in_pixels) : QSize(7, 5);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(
        c, screen->root_depth, pixmap, m_x11->root(), uint16_t(size.width()), uint16_t(size.height()));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    // Columns and rows of changing colours, so that a picture put at the wrong offset shows.
    const int step = asWallpaper ? 3 : 1;
    for (int x = 0; x < size.width(); x += step) {
        for (int y = 0; y < (asWallpaper ? 1 : size.height()); ++y) {
            const uint32_t colour[] = { uint32_t((x * 37 + y * 91) % 256) << 16
                | uint32_t((x * 13) % 256) << 8 | uint32_t((y * 53 + 100) % 256) };
            xcb_change_gc(c, gc, XCB_GC_FOREGROUND, colour);
            const xcb_rectangle_t rect { int16_t(x), int16_t(y), uint16_t(step),
                uint16_t(asWallpaper ? size.height() : 1) };
            xcb_poly_fill_rectangle(c, pixmap, gc, 1, &rect);
        }
    }
    if (asWallpaper) {
        // Green bands 7 rows high, placed every 40 rows, cross the columns so that a vertical
        // offset shows too.
        for (int y = 0; y < size.height(); y += 40) {
            const uint32_t colour[] = { uint32_t(y % 256) << 8 };
            xcb_change_gc(c, gc, XCB_GC_FOREGROUND, colour);
            const xcb_rectangle_t band { 0, int16_t(y), uint16_t(size.width()), 7 };
            xcb_poly_fill_rectangle(c, pixmap, gc, 1, &band);
        }
        // Programs that read _XROOTPMAP_ID find the wallpaper here, which is why this pixmap is
        // not freed below.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_x11->root(), m_x11->atom("_XROOTPMAP_ID"),
            XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    }
    xcb_free_gc(c, gc);
    const uint32_t background[] = { pixmap };
    xcb_change_window_attributes(c, m_x11->root(), XCB_CW_BACK_PIXMAP, background);
    // A width and height of 0 clear the whole root, repainting it with the new background.
    xcb_clear_area(c, 0, m_x11->root(), 0, 0, 0, 0);
    if (!asWallpaper)
        xcb_free_pixmap(c, pixmap); // the root keeps its own reference
    m_x11->sync();
}

void X11TestClient::resetDesktop()
{
    xcb_connection_t* c = m_x11->connection();
    xcb_delete_property(c, m_x11->root(), m_x11->atom("_XROOTPMAP_ID"));
    const uint32_t black[] = { m_x11->screen()->black_pixel };
    xcb_change_window_attributes(c, m_x11->root(), XCB_CW_BACK_PIXEL, black);
    xcb_clear_area(c, 0, m_x11->root(), 0, 0, 0, 0);
    m_x11->sync();
}

bool X11TestClient::waitUntilShown(xcb_window_t window, std::chrono::milliseconds timeout)
{
    // This is checked once before the loop, so a window manager that starts during the wait is not
    // noticed.
    const bool managed = windowManagerRunning(*m_x11);
    QDeadlineTimer deadline(timeout);
    while (!deadline.hasExpired()) {
        XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            m_x11->connection(), xcb_get_window_attributes(m_x11->connection(), window), nullptr));
        // Override-redirect windows never get a frame, so they count as framed at once; under a
        // window manager, other windows count once _NET_FRAME_EXTENTS appears on them.
        const bool framedIfNeeded = !managed || (attributes && attributes->override_redirect)
            || hasProperty(*m_x11, window, "_NET_FRAME_EXTENTS");
        if (m_x11->isViewable(window) && framedIfNeeded) {
            // Let the window manager finish placing and drawing the frame.
            for (int i = 0; i < 5; ++i)
                pause();
            m_x11->sync();
            return true;
        }
        pause();
    }
    return false;
}

bool X11TestClient::waitUntilHidden(xcb_window_t window, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!deadline.hasExpired()) {
        if (!m_x11->isViewable(window)) {
            // One more pass of events lets the process under test handle the unmap before the
            // caller checks.
            pause();
            return true;
        }
        pause();
    }
    return false;
}

std::optional<uint32_t> X11TestClient::cardinal(xcb_window_t window, const char* property)
{
    xcb_connection_t* c = m_x11->connection();
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c,
        xcb_get_property(
            c, 0, window ? window : m_x11->root(), m_x11->atom(property), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // Anything other than exactly one 32-bit item reads as unset, including a property of another
    // type.
    if (!reply || reply->format != 32 || reply->value_len != 1)
        return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

bool X11TestClient::switchToDesktop(uint32_t desktop, std::chrono::milliseconds timeout)
{
    // A missing _NET_NUMBER_OF_DESKTOPS reads as 0, so the count is raised first whenever it is
    // not above the target: asking for desktop 2 when there are 2 asks for 3.
    if (cardinal(0, "_NET_NUMBER_OF_DESKTOPS").value_or(0) <= desktop)
        askWindowManager(m_x11->root(), "_NET_NUMBER_OF_DESKTOPS", { desktop + 1, 0, 0, 0, 0 });
    askWindowManager(m_x11->root(), "_NET_CURRENT_DESKTOP", { desktop, XCB_CURRENT_TIME, 0, 0, 0 });
    m_x11->sync();
    QDeadlineTimer deadline(timeout);
    while (!deadline.hasExpired()) {
        // An unset property gives an empty optional, which never equals the desktop.
        if (cardinal(0, "_NET_CURRENT_DESKTOP") == desktop) {
            pause();
            return true;
        }
        pause();
    }
    return false;
}

QRect X11TestClient::rootGeometry(xcb_window_t window)
{
    xcb_connection_t* c = m_x11->connection();
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    // Translating the window's (0, 0) gives its inner origin on the root without the frame; the
    // geometry reply alone is relative to the parent, which may be a frame.
    XcbReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, m_x11->root(), 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

} // namespace glimplet
