#pragma once

#include "platform/x11/ScreenSource.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>
#include <xcb/xcb.h>

namespace glimplet {

class X11Connection;

// The mouse pointer's picture and where its top-left corner is, in root pixels.
struct X11CursorImage {
    QImage image;
    QPoint topLeft;
};

// Reads pixels from the server: the root window, a window's own pixmap, the pointer. Images of depth 24 come
// back as QImage::Format_RGB32 without a copy of the pixels; depth 32 (windows with an alpha channel) as
// Format_ARGB32_Premultiplied.
class X11ImageReader {
public:
    explicit X11ImageReader(X11Connection& x11)
        : m_x11(x11)
    { }
    ~X11ImageReader();
    X11ImageReader(const X11ImageReader&) = delete;
    X11ImageReader& operator=(const X11ImageReader&) = delete;

    // `area` of `drawable` (a window or pixmap of `depth` and `visual`), in the drawable's own pixels. Goes
    // through shared memory when the server offers it, which saves copying the pixels over the socket.
    ScreenResult<QImage> read(xcb_drawable_t drawable, const QRect& area, int depth, xcb_visualid_t visual);
    ScreenResult<QImage> readRoot(const QRect& area);

    std::optional<X11CursorImage> cursor();

    // Shared memory is skipped after it failed once (a server in another IPC namespace cannot attach our
    // segments); tests turn it off to check the plain path.
    void setSharedMemoryEnabled(bool enabled) { m_shmEnabled = enabled; }

private:
    ScreenResult<QImage> readShared(
        xcb_drawable_t drawable, const QRect& area, int depth, xcb_visualid_t visual);
    ScreenResult<QImage> readPlain(
        xcb_drawable_t drawable, const QRect& area, int depth, xcb_visualid_t visual);
    // A segment of at least `size` bytes that the server has attached. Kept from one image to the next: a
    // new segment costs the server a page fault for every page it writes, many times the cost of copying
    // the pixels out of a segment it has written before.
    bool ensureSegment(size_t size);
    void releaseSegment();

    X11Connection& m_x11;
    bool m_shmEnabled = true;
    void* m_memory = nullptr;
    size_t m_segmentSize = 0;
    uint32_t m_segment = 0;
};

} // namespace glimplet
