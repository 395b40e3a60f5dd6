/*
 * Wraps one xcb connection, either the one Qt opened (not owned, never disconnected here) or one
 * opened by open() (owned, disconnected on destruction). Both factories discard the object when no
 * screen was found, because root() dereferences the screen. Atoms are cached by name, each
 * extension check runs its query once and stores the answer in a tri-state int (-1 unknown, 0 no,
 * 1 yes), and Composite redirection is reference-counted so that only the first retain and the
 * last release reach the server.
 */
#include "platform/x11/X11Connection.h"

#include "platform/log/Log.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstring>
#include <xcb/composite.h>
#include <xcb/randr.h>
#include <xcb/shape.h>
#include <xcb/shm.h>
#include <xcb/xfixes.h>

namespace glimplet {

X11Connection* X11Connection::application()
{
    static std::unique_ptr<X11Connection> instance;
    static bool looked = false;
    // The answer is cached only once a GUI application exists; a call before that returns null
    // without caching, so a later call tries again.
    if (looked)
        return instance.get();
    if (!qGuiApp)
        return nullptr;
    looked = true;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection)) {
        qCInfo(logPlatform) << "No X11 connection; screen capture is unavailable on the"
                            << QGuiApplication::platformName() << "platform";
        return nullptr;
    }
    int screenNumber = 0;
    char* host = nullptr;
    int display = 0;
    // A null name makes xcb read DISPLAY; on a parse failure the screen falls back to 0, and the
    // host string is freed either way.
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber) == 0)
        screenNumber = 0;
    std::free(host);
    instance.reset(new X11Connection(connection, screenNumber, false));
    if (!instance->m_screen)
        instance.reset();
    return instance.get();
}

std::unique_ptr<X11Connection> X11Connection::open(const QByteArray& displayName)
{
    int screenNumber = 0;
    xcb_connection_t* connection
        = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    if (!connection)
        return nullptr;
    // A connection that failed still has to be disconnected to free it.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<X11Connection> result(new X11Connection(connection, screenNumber, true));
    // Returning here destroys the owned object, whose destructor disconnects.
    if (!result->m_screen)
        return nullptr;
    return result;
}

X11Connection::X11Connection(xcb_connection_t* connection, int screenNumber, bool owned)
    : m_connection(connection)
    , m_owned(owned)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    xcb_screen_t* first = it.rem ? it.data : nullptr;
    // Example: with one screen and screenNumber 2 the walk runs out, so the first screen is used
    // and the number becomes 0.
    for (int i = 0; it.rem && i < screenNumber; ++i)
        xcb_screen_next(&it);
    m_screen = it.rem ? it.data : first;
    m_screenNumber = it.rem ? screenNumber : 0;
}

X11Connection::~X11Connection()
{
    if (m_owned && m_connection)
        xcb_disconnect(m_connection);
}

xcb_atom_t X11Connection::atom(const char* name)
{
    // A linear search; a miss goes through atoms(), which adds the new atom to the cache.
    for (const auto& [known, value] : m_atoms) {
        if (known == name)
            return value;
    }
    return atoms({ name }).front();
}

std::vector<xcb_atom_t> X11Connection::atoms(std::initializer_list<const char*> names)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    // Every request is sent before any reply is awaited, so the whole list costs one round trip;
    // only_if_exists 0 creates atoms that do not exist yet.
    for (const char* name : names)
        cookies.push_back(xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name));
    std::vector<xcb_atom_t> result;
    result.reserve(names.size());
    auto name = names.begin();
    for (auto cookie : cookies) {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        result.push_back(value);
        // NONE results are not cached, so the next lookup of that name asks the server again.
        if (value != XCB_ATOM_NONE)
            m_atoms.emplace_back(QByteArray(*name), value);
        ++name;
    }
    return result;
}

QString X11Connection::atomName(xcb_atom_t atom)
{
    XcbReply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr));
    // Failure gives an empty string.
    if (!reply)
        return {};
    return QString::fromUtf8(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

bool X11Connection::extensionPresent(const char* name)
{
    XcbReply<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(m_connection,
        xcb_query_extension(m_connection, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply && reply->present;
}

bool X11Connection::hasComposite()
{
    if (m_composite < 0) {
        // Set to "no" before querying, so a failed query is also remembered.
        m_composite = 0;
        const auto* data = xcb_get_extension_data(m_connection, &xcb_composite_id);
        if (data && data->present) {
            XcbReply<xcb_composite_query_version_reply_t> reply(xcb_composite_query_version_reply(
                m_connection, xcb_composite_query_version(m_connection, 0, 4), nullptr));
            // Asks for 0.4 but accepts any server version from 0.2.
            m_composite = reply && (reply->major_version > 0 || reply->minor_version >= 2) ? 1 : 0;
        }
    }
    return m_composite == 1;
}

bool X11Connection::hasShm()
{
    if (m_shm < 0) {
        m_shm = 0;
        const auto* data = xcb_get_extension_data(m_connection, &xcb_shm_id);
        if (data && data->present) {
            XcbReply<xcb_shm_query_version_reply_t> reply(
                xcb_shm_query_version_reply(m_connection, xcb_shm_query_version(m_connection), nullptr));
            m_shm = reply ? 1 : 0;
        }
    }
    return m_shm == 1;
}

bool X11Connection::hasXFixes()
{
    if (m_xfixes < 0) {
        m_xfixes = 0;
        const auto* data = xcb_get_extension_data(m_connection, &xcb_xfixes_id);
        if (data && data->present) {
            // The version must be negotiated before any other XFixes request.
            XcbReply<xcb_xfixes_query_version_reply_t> reply(xcb_xfixes_query_version_reply(
                m_connection, xcb_xfixes_query_version(m_connection, 4, 0), nullptr));
            // Asks for 4.0 and accepts any major version from 1.
            m_xfixes = reply && reply->major_version >= 1 ? 1 : 0;
        }
    }
    return m_xfixes == 1;
}

bool X11Connection::hasRandr()
{
    if (m_randr < 0) {
        m_randr = 0;
        m_randrMonitors = 0;
        const auto* data = xcb_get_extension_data(m_connection, &xcb_randr_id);
        if (data && data->present) {
            XcbReply<xcb_randr_query_version_reply_t> reply(xcb_randr_query_version_reply(
                m_connection, xcb_randr_query_version(m_connection, 1, 6), nullptr));
            if (reply) {
                // Example: 1.6 gives 106, enabling both flags; 1.4 gives 104, enabling outputs but
                // not monitors.
                const auto version = reply->major_version * 100 + reply->minor_version;
                m_randr = version >= 102 ? 1 : 0;
                m_randrMonitors = version >= 105 ? 1 : 0;
            }
        }
    }
    return m_randr == 1;
}

bool X11Connection::hasRandrMonitors()
{
    // Fills m_randrMonitors as a side effect.
    hasRandr();
    return m_randrMonitors == 1;
}

bool X11Connection::hasShape()
{
    if (m_shape < 0) {
        const auto* data = xcb_get_extension_data(m_connection, &xcb_shape_id);
        // Only presence is checked; no version is negotiated.
        m_shape = data && data->present ? 1 : 0;
    }
    return m_shape == 1;
}

bool X11Connection::isXWayland()
{
    // Queried by name, one round trip, then cached.
    if (m_xwayland < 0)
        m_xwayland = extensionPresent("XWAYLAND") ? 1 : 0;
    return m_xwayland == 1;
}

int X11Connection::bitsPerPixel(int depth) const
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    // The first format of that depth in the server's setup answers.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == depth)
            return it.data->bits_per_pixel;
    }
    return 0;
}

int X11Connection::scanlinePad(int depth) const
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == depth)
            return it.data->scanline_pad;
    }
    return 0;
}

bool X11Connection::imageBytesLeastSignificantFirst() const
{
    return xcb_get_setup(m_connection)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
}

const xcb_visualtype_t* X11Connection::visual(xcb_visualid_t id) const
{
    // Searches the visuals of every allowed depth on this screen.
    for (auto depths = xcb_screen_allowed_depths_iterator(m_screen); depths.rem; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == id)
                return visuals.data;
        }
    }
    return nullptr;
}

bool X11Connection::compositorRunning()
{
    // Example: screen 0 gives the selection "_NET_WM_CM_S0"; a compositing manager owns it while
    // it runs. Not cached, since a compositor can start or stop.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(m_screenNumber);
    const xcb_atom_t selection = atom(name.constData());
    if (selection == XCB_ATOM_NONE)
        return false;
    XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
    return reply && reply->owner != XCB_NONE;
}

bool X11Connection::retainRedirection()
{
    // Only the first holder sends the request, checked synchronously; on failure the count stays 0
    // and the next retain tries again.
    if (m_redirections == 0) {
        if (!hasComposite())
            return false;
        XcbReply<xcb_generic_error_t> error(xcb_request_check(m_connection,
            xcb_composite_redirect_subwindows_checked(
                m_connection, root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
        if (error) {
            qCInfo(logPlatform) << "The X server refused to redirect windows; error" << error->error_code;
            return false;
        }
    }
    ++m_redirections;
    return true;
}

void X11Connection::releaseRedirection()
{
    // A release with no holder is ignored; only the last one sends the unredirect.
    if (m_redirections == 0 || --m_redirections > 0)
        return;
    // The checked request waits for the server; any error is freed unread.
    XcbReply<xcb_generic_error_t> error(xcb_request_check(m_connection,
        xcb_composite_unredirect_subwindows_checked(m_connection, root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC)));
}

void X11Connection::sync()
{
    // A GetInputFocus round trip: its reply comes only after all earlier requests are handled; the
    // reply itself is discarded.
    XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

bool X11Connection::isViewable(xcb_window_t window)
{
    XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // A null reply, as for a window that no longer exists, reads as not viewable.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

} // namespace glimplet
