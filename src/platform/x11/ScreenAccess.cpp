/*
 * Decides screen access by probing an X connection: none, a broken one or an XWayland server means
 * denied; otherwise a 1×1 read of the root window's image must succeed.
 */
#include "platform/x11/ScreenAccess.h"

#include "platform/log/Log.h"
#include "platform/x11/X11Connection.h"

namespace glimplet {

X11ScreenAccess::X11ScreenAccess()
    : m_useApplication(true)
{ }

X11ScreenAccess::X11ScreenAccess(X11Connection* x11)
    : m_x11(x11)
{ }

bool X11ScreenAccess::preflight()
{
    // The default constructor looks the application connection up at each call instead of storing
    // it.
    X11Connection* x11 = m_useApplication ? X11Connection::application() : m_x11;
    if (!x11 || xcb_connection_has_error(x11->connection()))
        return false;
    if (x11->isXWayland()) {
        qCInfo(logPlatform) << "Running under Wayland's X server, which cannot see the whole screen";
        return false;
    }
    // One pixel of the root window proves the server lets us read it.
    xcb_connection_t* c = x11->connection();
    xcb_generic_error_t* error = nullptr;
    XcbReply<xcb_get_image_reply_t> pixel(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x11->root(), 0, 0, 1, 1, ~0u), &error));
    // Owns any error reply so it is freed.
    XcbReply<xcb_generic_error_t> failure(error);
    return pixel != nullptr;
}

} // namespace glimplet
