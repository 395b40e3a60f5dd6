#pragma once

#include "platform/x11/ShareableContent.h"

#include <QRect>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace glimplet {

class X11Connection;

// A child of the root window: a window manager's frame, an unmanaged (override-redirect) window, or, with no
// window manager, a program's window itself.
struct X11TopLevel {
    xcb_window_t window = XCB_NONE;
    // The program's window inside a frame; the window itself when it is not a frame.
    xcb_window_t client = XCB_NONE;
    // Root pixels, border included.
    QRect outer;
    int borderWidth = 0;
    bool viewable = false;
    bool overrideRedirect = false;
    bool inputOnly = false;
    uint8_t depth = 0;
    xcb_visualid_t visual = 0;
};

// What a program's window says about itself, in root pixels.
struct X11WindowFacts {
    xcb_window_t window = XCB_NONE;
    std::optional<QString> title;
    qint64 processID = 0;
    QString wmClass;
    WindowKind kind = WindowKind::normal;
    qreal alpha = 1;
    bool viewable = false;
    bool hidden = false;
    // The window's own area and, with the frame extents the window manager announces, its frame.
    QRect clientRect;
    QRect frameRect;

    std::optional<ShareableApplication> application() const;
};

// Reads the window tree and the windows' properties from the server, with one round trip per step for any
// number of windows.
class X11WindowScanner {
public:
    explicit X11WindowScanner(X11Connection& x11)
        : m_x11(x11)
    { }

    // The root's children, bottom to top, with the program window inside each frame found.
    std::vector<X11TopLevel> topLevels();
    // The window manager's client list, bottom to top; nothing when no window manager keeps one.
    std::optional<std::vector<xcb_window_t>> clientListStacking();
    std::vector<X11WindowFacts> facts(const std::vector<xcb_window_t>& windows);

    // The windows as captures list them: the managed clients front-most first (the root's children when no
    // window manager runs), preceded by the viewable unmanaged windows (menus, tooltips, overlays).
    std::vector<ShareableWindow> shareableWindows(const std::vector<ShareableDisplay>& displays);

private:
    X11Connection& m_x11;
};

} // namespace glimplet
