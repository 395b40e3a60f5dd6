#pragma once

#include "platform/x11/ContentFilter.h"
#include "platform/x11/ScreenSource.h"
#include "platform/x11/X11WindowScanner.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <vector>

namespace glimplet {

class X11Connection;
class X11ImageReader;

// One visible top-level window in stacking order.
struct X11Layer {
    X11TopLevel top;
    bool excluded = false;
    bool ours = false; // a window of this process
    // Where the window shows, in root pixels (its shape, when it has one).
    QRegion region;
};

// Paints what lies beneath windows that a capture leaves out: the root background and the other windows'
// own images, which the Composite extension keeps while they are redirected. Used on the connection's own
// thread only.
class X11WindowComposer {
public:
    struct Policy {
        // A window whose image cannot be read (it went away) is passed over; otherwise composing fails.
        bool skipUnreadableWindows = false;
        // Without a published wallpaper, a window with the root's own background shows it; otherwise the
        // background is black.
        bool probeRootBackground = true;
    };

    X11WindowComposer(X11Connection& x11, X11ImageReader& reader, Policy policy);

    // The viewable top-level windows, bottom to top; only those meeting `within` when it is not empty.
    std::vector<X11Layer> layers(const QRect& within = {});
    // Marks the layers the filter leaves out and those of this process; returns the region left out.
    QRegion markExcluded(std::vector<X11Layer>& layers, const ContentFilter& filter);

    // Repaints, in `base` (which shows `grab` of the root), the parts where left-out windows show.
    ScreenResult<QImage> compose(QImage base, const QRect& grab, const std::vector<X11Layer>& layers);

    // The image the server keeps of `window`, `area` in the window's own pixels.
    ScreenResult<QImage> readWindowImage(
        xcb_window_t window, const QRect& area, int depth, xcb_visualid_t visual);
    // The root background under `area` of the root.
    ScreenResult<QImage> rootBackground(const QRect& area);
    // Draws the pointer into `image`, which shows `imageArea` of the root.
    void drawCursor(QImage& image, const QRect& imageArea);

private:
    X11Connection& m_x11;
    X11ImageReader& m_reader;
    Policy m_policy;
};

} // namespace glimplet
