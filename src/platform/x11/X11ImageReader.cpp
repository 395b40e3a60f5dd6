/*
 * Reads rectangles of a drawable's pixels into QImages, preferring MIT-SHM shared memory and
 * falling back to a plain GetImage reply. Both paths first derive a PixelLayout from the depth's
 * bits per pixel, the scanline pad and the visual's colour masks. Each then wraps the server's
 * bytes in a QImage without copying them and passes it to finish, which fixes byte order and
 * converts uncommon formats. Shared segments are pooled in m_segments. Every image over a segment
 * keeps a shared_ptr to it and raises the segment's image count, and freeSegment hands out only
 * segments whose count is zero. A single-shot timer, restarted by shared reads on the reader's
 * thread, lets go of unheld segments once reads stop. cursor copies the pointer's picture through
 * XFixes.
 */
#include "platform/x11/X11ImageReader.h"

#include "platform/log/Log.h"
#include "platform/x11/X11Connection.h"

#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xfixes.h>

namespace glimplet {

namespace {

const ScreenError unreadable { QStringLiteral("Glimplet could not read the screen.") };

struct PixelLayout {
    int bitsPerPixel = 0;
    int bytesPerLine = 0;
    QImage::Format format = QImage::Format_Invalid;
    // Converted to Format_RGB32 (or ARGB32_Premultiplied) after reading, for the rare server layouts.
    bool convert = false;
};

// The line length rounds width × bits per pixel up to a multiple of the pad, in bits. For example,
// 1001 pixels at 16 bits with a 32-bit pad give 16016 bits, which round up to 16032 bits, or 2004
// bytes. A zero bit count or pad, a missing visual, or masks outside the four layouts below leave
// Format_Invalid, which the callers report as unreadable.
PixelLayout layoutFor(X11Connection& x11, int depth, xcb_visualid_t visualID, int width)
{
    PixelLayout layout;
    layout.bitsPerPixel = x11.bitsPerPixel(depth);
    const int pad = x11.scanlinePad(depth);
    if (layout.bitsPerPixel == 0 || pad == 0)
        return layout;
    layout.bytesPerLine = ((width * layout.bitsPerPixel + pad - 1) / pad) * pad / 8;
    const xcb_visualtype_t* visual = x11.visual(visualID);
    // An unknown visual id falls back to the root window's visual.
    if (!visual)
        visual = x11.visual(x11.screen()->root_visual);
    if (!visual)
        return layout;
    const uint32_t r = visual->red_mask, g = visual->green_mask, b = visual->blue_mask;
    // 32-bit pixels with red in the high byte are already Qt's RGB32 or premultiplied ARGB32 word
    // layout, so they need no conversion.
    if (layout.bitsPerPixel == 32 && r == 0xff0000 && g == 0xff00 && b == 0xff)
        layout.format = depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    else if (layout.bitsPerPixel == 32 && r == 0xff && g == 0xff00 && b == 0xff0000) {
        // Red in the low byte is Qt's byte-ordered RGBA8888 layout; it is read as such and
        // converted to the word formats afterwards.
        layout.format = depth == 32 ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888;
        layout.convert = true;
    } else if (layout.bitsPerPixel == 32 && depth == 30 && r == 0x3ff00000 && g == 0xffc00 && b == 0x3ff) {
        layout.format = QImage::Format_RGB30;
        layout.convert = true;
    } else if (layout.bitsPerPixel == 16 && r == 0xf800 && g == 0x7e0 && b == 0x1f) {
        layout.format = QImage::Format_RGB16;
        layout.convert = true;
    }
    return layout;
}

// Puts pixels that a server of the other byte order sent into this machine's order.
void swapToHostOrder(QImage& image, int bitsPerPixel)
{
    // Only 16- and 32-bit pixels are swapped, and only the first width pixels of each line, so any
    // padding at the end of a line stays as it was.
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        if (bitsPerPixel == 32) {
            auto* words = reinterpret_cast<quint32*>(line);
            for (int x = 0; x < image.width(); ++x)
                words[x] = qbswap(words[x]);
        } else if (bitsPerPixel == 16) {
            auto* halves = reinterpret_cast<quint16*>(line);
            for (int x = 0; x < image.width(); ++x)
                halves[x] = qbswap(halves[x]);
        }
    }
}

ScreenResult<QImage> finish(QImage image, const PixelLayout& layout, X11Connection& x11)
{
    // A null image means the QImage could not be made over the buffer; it becomes the same
    // unreadable error as a failed request.
    if (image.isNull())
        return std::unexpected(unreadable);
    const bool serverLsb = x11.imageBytesLeastSignificantFirst();
    const bool hostLsb = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    // Byte order matters only for pixels wider than one byte, and only when the server's order
    // differs from the host's.
    if (serverLsb != hostLsb && layout.bitsPerPixel > 8) {
        // Detaching first keeps the swap in place from being seen through any other QImage that
        // shares these pixels.
        image.detach();
        swapToHostOrder(image, layout.bitsPerPixel);
    }
    if (layout.convert) {
        // The converted image has its own pixels, so the wrapped segment or reply is released when
        // the original image is dropped by the assignment.
        image = image.convertToFormat(
            image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    }
    return image;
}

} // namespace

ScreenResult<QImage> X11ImageReader::readRoot(const QRect& area)
{
    const xcb_screen_t* screen = m_x11.screen();
    return read(screen->root, area, screen->root_depth, screen->root_visual);
}

ScreenResult<QImage> X11ImageReader::read(
    xcb_drawable_t drawable, const QRect& area, int depth, xcb_visualid_t visual)
{
    // An empty area is refused before any request is sent.
    if (area.isEmpty())
        return std::unexpected(unreadable);
    // Any failure of the shared path falls through to the plain read. This covers a busy pool, a
    // refused attach and a failed request alike.
    if (m_shmEnabled && m_x11.hasShm()) {
        auto image = readShared(drawable, area, depth, visual);
        if (image)
            return image;
    }
    return readPlain(drawable, area, depth, visual);
}

namespace {
// Long enough for a series of captures to reuse one segment, short enough that a screenful does not
// stay with an idle program.
constexpr std::chrono::seconds kIdleRelease { 30 };
}

// The timer is owned by the reader and lives on the thread that made it. Each timeout lets go of
// the free segments and starts the timer again while any held segment remains, so those segments
// are checked later.
X11ImageReader::X11ImageReader(X11Connection& x11)
    : m_x11(x11)
    , m_idleRelease(std::make_unique<QTimer>())
{
    m_idleRelease->setSingleShot(true);
    m_idleRelease->setInterval(kIdleRelease);
    QObject::connect(m_idleRelease.get(), &QTimer::timeout, [this] {
        releaseFreeSegments();
        // A segment still held is looked at again later, once its picture may have gone.
        if (!m_segments.empty())
            m_idleRelease->start();
    });
}

void X11ImageReader::setIdleRelease(std::chrono::milliseconds after)
{
    m_idleRelease->setInterval(after);
}

bool X11ImageReader::Segment::isFree() const
{
    // The acquire load pairs with the release decrement in an image's cleanup, so that image's
    // last use of the memory happens before the segment is reused.
    return images.load(std::memory_order_acquire) == 0;
}

void X11ImageReader::releaseFreeSegments()
{
    // A segment is detached on the server and dropped from the list only when no image holds it;
    // its memory is unmapped once the last shared_ptr goes.
    std::erase_if(m_segments, [&](const std::shared_ptr<Segment>& s) {
        if (!s->isFree())
            return false;
        detach(*s);
        return true;
    });
}

X11ImageReader::~X11ImageReader()
{
    // Held segments are detached too; their images still keep the memory mapped through their own
    // shared_ptrs until they go.
    for (const auto& segment : m_segments)
        detach(*segment);
}

X11ImageReader::Segment::~Segment()
{
    if (memory)
        shmdt(memory);
}

void X11ImageReader::detach(const Segment& segment)
{
    xcb_connection_t* c = m_x11.connection();
    // No detach request is sent once the connection has failed, since it could not reach the
    // server.
    if (!xcb_connection_has_error(c))
        XcbReply<xcb_generic_error_t>(xcb_request_check(c, xcb_shm_detach_checked(c, segment.id)));
}

std::shared_ptr<X11ImageReader::Segment> X11ImageReader::freeSegment(size_t size)
{
    // The first pooled segment that is large enough and free is reused as it is. A smaller free
    // segment is not grown; it is released below instead.
    constexpr std::size_t kMostSegments = 2;
    for (const auto& segment : m_segments) {
        if (segment->size >= size && segment->isFree())
            return segment;
    }
    // Make room: free segments that are too small go first, then the oldest held ones (their images keep
    // the memory until they go).
    releaseFreeSegments();
    // With two segments both held, the oldest is detached and dropped from the pool to make room;
    // its images keep the memory until they go.
    while (m_segments.size() >= kMostSegments) {
        detach(*m_segments.front());
        m_segments.erase(m_segments.begin());
    }

    // The segment is private to this key and readable only by its owner; a failure here gives
    // null, and read then falls back to the plain path.
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0)
        return nullptr;
    void* memory = shmat(id, nullptr, 0);
    // The segment goes once both sides have detached.
    shmctl(id, IPC_RMID, nullptr);
    // shmat signals failure with (void*)-1 rather than null.
    if (memory == reinterpret_cast<void*>(-1))
        return nullptr;
    auto segment = std::make_shared<Segment>();
    segment->memory = memory;
    segment->size = size;
    xcb_connection_t* c = m_x11.connection();
    segment->id = xcb_generate_id(c);
    XcbReply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_shm_attach_checked(c, segment->id, uint32_t(id), 0)));
    // A refused attach turns shared memory off for every later read. The new segment is dropped
    // here, and its destructor unmaps the memory.
    if (error) {
        qCInfo(logPlatform) << "The X server cannot attach shared memory; reading images over the connection";
        m_shmEnabled = false;
        return nullptr;
    }
    ++m_segmentsMade;
    m_segments.push_back(segment);
    return segment;
}

ScreenResult<QImage> X11ImageReader::readShared(
    xcb_drawable_t drawable, const QRect& area, int depth, xcb_visualid_t visual)
{
    const PixelLayout layout = layoutFor(m_x11, depth, visual, area.width());
    if (layout.format == QImage::Format_Invalid) {
        qCWarning(logPlatform) << "Unsupported pixel layout: depth" << depth << "bpp" << layout.bitsPerPixel;
        return std::unexpected(unreadable);
    }
    // The size is computed in size_t so that large areas do not overflow int. For example, 3840 ×
    // 2160 at 32 bits gives 15360 × 2160 = 33,177,600 bytes.
    const size_t size = size_t(layout.bytesPerLine) * size_t(area.height());
    const std::shared_ptr<Segment> segment = freeSegment(size);
    if (!segment)
        return std::unexpected(unreadable);
    xcb_connection_t* c = m_x11.connection();
    xcb_generic_error_t* rawError = nullptr;
    // The server writes the area, with all planes and in Z-pixmap layout, at offset 0 of the
    // segment; the reply carries no pixels.
    XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(c,
        xcb_shm_get_image(c, drawable, int16_t(area.x()), int16_t(area.y()), uint16_t(area.width()),
            uint16_t(area.height()), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment->id, 0),
        &rawError));
    XcbReply<xcb_generic_error_t> error(rawError);
    if (!reply)
        return std::unexpected(unreadable);
    // A reader that works on a thread of its own (a recording's) lets go of its segments when it goes.
    if (m_idleRelease->thread() == QThread::currentThread())
        m_idleRelease->start();
    // The image holds the segment until it goes; the count tells the next read to leave it alone.
    segment->images.fetch_add(1, std::memory_order_relaxed);
    // A heap copy of the shared_ptr is given to QImage as cleanup data. The cleanup lowers the
    // count and deletes the copy, so the segment lives until the last QImage sharing these pixels
    // goes, on whatever thread that happens.
    auto* hold = new std::shared_ptr<Segment>(segment);
    QImage image(
        static_cast<uchar*>(segment->memory), area.width(), area.height(), layout.bytesPerLine, layout.format,
        [](void* held) {
            auto* s = static_cast<std::shared_ptr<Segment>*>(held);
            (*s)->images.fetch_sub(1, std::memory_order_release);
            delete s;
        },
        hold);
    return finish(std::move(image), layout, m_x11);
}

ScreenResult<QImage> X11ImageReader::readPlain(
    xcb_drawable_t drawable, const QRect& area, int depth, xcb_visualid_t visual)
{
    const PixelLayout layout = layoutFor(m_x11, depth, visual, area.width());
    if (layout.format == QImage::Format_Invalid) {
        qCWarning(logPlatform) << "Unsupported pixel layout: depth" << depth << "bpp" << layout.bitsPerPixel;
        return std::unexpected(unreadable);
    }
    xcb_connection_t* c = m_x11.connection();
    xcb_generic_error_t* rawError = nullptr;
    // The reply is a malloc'd block that holds the pixel data; from here on it is freed either on
    // the short-reply path or by the image's cleanup.
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, int16_t(area.x()), int16_t(area.y()),
            uint16_t(area.width()), uint16_t(area.height()), ~0u),
        &rawError);
    XcbReply<xcb_generic_error_t> error(rawError);
    if (!reply)
        return std::unexpected(unreadable);
    const int length = xcb_get_image_data_length(reply);
    // A reply shorter than the rows that the layout expects would make the image read past the
    // block, so it is refused.
    if (length < layout.bytesPerLine * area.height()) {
        std::free(reply);
        return std::unexpected(unreadable);
    }
    // The pixels stay in the reply; the image frees it when it goes.
    QImage image(
        xcb_get_image_data(reply), area.width(), area.height(), layout.bytesPerLine, layout.format,
        [](void* r) { std::free(r); }, reply);
    return finish(std::move(image), layout, m_x11);
}

std::optional<X11CursorImage> X11ImageReader::cursor()
{
    if (!m_x11.hasXFixes())
        return std::nullopt;
    xcb_connection_t* c = m_x11.connection();
    XcbReply<xcb_xfixes_get_cursor_image_reply_t> reply(
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr));
    // XFixes may be missing, or the reply empty; either way there is simply no pointer picture.
    if (!reply || reply->width == 0 || reply->height == 0)
        return std::nullopt;
    const int count = xcb_xfixes_get_cursor_image_cursor_image_length(reply.get());
    // The reply must hold at least width × height words before any row is copied from it.
    if (count < int(reply->width) * int(reply->height))
        return std::nullopt;
    // The pointer's pixels are premultiplied ARGB words, which is Qt's own layout.
    QImage image(reply->width, reply->height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply.get());
    // Each row is copied separately through scanLine, so the copy does not depend on the layout of
    // QImage's own buffer.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), pixels + size_t(y) * reply->width, size_t(reply->width) * 4);
    // The hotspot is subtracted from the pointer position; a pointer at (100, 50) with hotspot (4,
    // 4) has its picture's corner at (96, 46).
    return X11CursorImage { image, QPoint(reply->x - reply->xhot, reply->y - reply->yhot) };
}

} // namespace glimplet
