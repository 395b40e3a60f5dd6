#pragma once

#include "platform/x11/ScreenSource.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

class QTimer;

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
//
// Through shared memory an image is the segment the server wrote into: no copy, and no fresh pages to fault
// in. The segment belongs to that image while the image lives, on whatever thread it goes; the next read
// reuses a segment only once no image holds it, so a picture never changes under its holder. Segments no
// image holds are let go after a while without reads, so an idle program does not keep a screenful.
class X11ImageReader {
public:
    explicit X11ImageReader(X11Connection& x11);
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
    // How many shared-memory segments were made so far (each costs the server a page fault per page), and
    // how many are kept for the next reads.
    int segmentsMade() const { return m_segmentsMade; }
    int segmentsKept() const { return int(m_segments.size()); }
    // Lets go of the segments no image holds; `after` this long without a read it happens by itself.
    void releaseFreeSegments();
    void setIdleRelease(std::chrono::milliseconds after);

private:
    // A segment of shared memory that the server has attached, or had attached. Its memory goes when the
    // reader and every image over it have let go.
    struct Segment {
        void* memory = nullptr;
        size_t size = 0;
        uint32_t id = 0;
        // Images made over this segment that are still alive.
        std::atomic<int> images = 0;
        bool isFree() const;
        ~Segment();
    };

    ScreenResult<QImage> readShared(
        xcb_drawable_t drawable, const QRect& area, int depth, xcb_visualid_t visual);
    ScreenResult<QImage> readPlain(
        xcb_drawable_t drawable, const QRect& area, int depth, xcb_visualid_t visual);
    // An attached segment of at least `size` bytes that no image holds, or null. Segments are kept from one
    // image to the next: a new one costs the server a page fault for every page it writes, many times the
    // cost of the read itself.
    std::shared_ptr<Segment> freeSegment(size_t size);
    // The server lets go of the segment; images still over it keep its memory.
    void detach(const Segment& segment);

    X11Connection& m_x11;
    bool m_shmEnabled = true;
    // At most two: one for the picture a caller holds on to while it reads another (a window over the
    // screen image, say).
    std::vector<std::shared_ptr<Segment>> m_segments;
    int m_segmentsMade = 0;
    std::unique_ptr<QTimer> m_idleRelease;
};

} // namespace glimplet
