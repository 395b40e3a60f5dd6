#pragma once

#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace glimplet {

// Replies and errors from xcb are malloc'd; this frees them.
struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// The program's link to the X server: the connection Qt opened, the root window of its screen, interned
// atoms and which extensions can be used. Under a platform without X (offscreen, Wayland) there is none,
// and every caller asks first.
class X11Connection {
public:
    // The connection of the running Qt application, or null when Qt does not run on X.
    static X11Connection* application();

    // A connection of our own (tests use one to act as another client). Null when it cannot be opened.
    static std::unique_ptr<X11Connection> open(const QByteArray& displayName = {});

    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* connection() const { return m_connection; }
    xcb_screen_t* screen() const { return m_screen; }
    xcb_window_t root() const { return m_screen->root; }

    // The atom of `name`, interned once and cached.
    xcb_atom_t atom(const char* name);
    // Interns several atoms in one round trip.
    std::vector<xcb_atom_t> atoms(std::initializer_list<const char*> names);
    QString atomName(xcb_atom_t atom);

    // Extensions, each checked (and its version negotiated) once.
    bool hasComposite(); // 0.2 or later: window pixmaps can be named
    bool hasShm();
    bool hasXFixes(); // cursor images
    bool hasRandrMonitors(); // RandR 1.5
    bool hasRandr(); // RandR 1.2 outputs
    bool hasShape();
    // The X server of a Wayland compositor, which only sees the windows of X clients.
    bool isXWayland();

    // Bits per pixel and scan-line padding of images of `depth`, 0 when the server has no such format.
    int bitsPerPixel(int depth) const;
    int scanlinePad(int depth) const;
    bool imageBytesLeastSignificantFirst() const;
    // The visual of `id` on this screen, null when unknown.
    const xcb_visualtype_t* visual(xcb_visualid_t id) const;

    // Waits until the server has handled every request sent so far.
    void sync();
    // Whether `window` is mapped and so are all its ancestors; false for a window that no longer exists.
    bool isViewable(xcb_window_t window);

    int screenNumber() const { return m_screenNumber; }
    // Whether a compositing manager runs on this screen (it keeps every window's image off screen already).
    bool compositorRunning();

    // Has the server keep every top-level window's image in a pixmap of its own while at least one holder
    // asks for it (automatic Composite redirection), so that covered windows can be read. False when the
    // server refuses. Each successful retain needs one release.
    bool retainRedirection();
    void releaseRedirection();

private:
    X11Connection(xcb_connection_t* connection, int screenNumber, bool owned);

    bool extensionPresent(const char* name);

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    bool m_owned = false;
    int m_screenNumber = 0;
    int m_redirections = 0;
    std::vector<std::pair<QByteArray, xcb_atom_t>> m_atoms;
    int m_composite = -1;
    int m_shm = -1;
    int m_xfixes = -1;
    int m_randrMonitors = -1;
    int m_randr = -1;
    int m_shape = -1;
    int m_xwayland = -1;
};

} // namespace glimplet
