/*
 * Runs a window on an X connection of its own that answers expose events late. show() creates an
 * override-redirect window whose background the server paints at once, creates a graphics context
 * holding the fill colour, lowers the window and starts run() on a thread. run() polls events
 * about every 2 ms, schedules one full fill m_delay after the first pending expose and records the
 * longest gap between polls. The destructor stops and joins that thread before freeing the server
 * resources.
 */
#include "support/X11SlowPainter.h"

#include <cstdlib>

namespace glimplet {

namespace {

uint32_t pixelOf(QColor color)
{
    const QRgb rgb = color.rgb();
    // Packs the colour as 0xRRGGBB: red 255, green 128, blue 0 gives 0xFF8000.
    return uint32_t(qRed(rgb)) << 16 | uint32_t(qGreen(rgb)) << 8 | uint32_t(qBlue(rgb));
}

} // namespace

std::unique_ptr<X11SlowPainter> X11SlowPainter::show(
    QRect geometry, QColor background, QColor color, std::chrono::milliseconds delay)
{
    auto x11 = X11Connection::open();
    if (!x11)
        return nullptr;
    std::unique_ptr<X11SlowPainter> painter(new X11SlowPainter(std::move(x11), color, delay));
    xcb_connection_t* c = painter->m_x11->connection();
    // The origin is kept at zero because run() fills in window coordinates, not root ones.
    painter->m_geometry = QRect(QPoint(0, 0), geometry.size());
    painter->m_window = xcb_generate_id(c);
    // Values follow the order of the mask bits: background pixel, override-redirect on, then an
    // event mask asking only for exposes.
    const uint32_t values[] = { pixelOf(background), 1u, XCB_EVENT_MASK_EXPOSURE };
    xcb_create_window(c, XCB_COPY_FROM_PARENT, painter->m_window, painter->m_x11->root(),
        int16_t(geometry.x()), int16_t(geometry.y()), uint16_t(geometry.width()), uint16_t(geometry.height()),
        0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
        XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    painter->m_gc = xcb_generate_id(c);
    const uint32_t foreground[] = { painter->m_pixel };
    xcb_create_gc(c, painter->m_gc, painter->m_window, XCB_GC_FOREGROUND, foreground);
    xcb_map_window(c, painter->m_window);
    // Below every other window, as an application window is below our overlays and panels.
    const uint32_t below[] = { XCB_STACK_MODE_BELOW };
    xcb_configure_window(c, painter->m_window, XCB_CONFIG_WINDOW_STACK_MODE, below);
    xcb_flush(c);
    // The thread holds a raw pointer; the destructor joins it before the members go away.
    painter->m_thread = std::thread([raw = painter.get()] { raw->run(); });
    return painter;
}

X11SlowPainter::X11SlowPainter(
    std::unique_ptr<X11Connection> x11, QColor color, std::chrono::milliseconds delay)
    : m_x11(std::move(x11))
    , m_delay(delay)
    , m_pixel(pixelOf(color))
{ }

X11SlowPainter::~X11SlowPainter()
{
    // Stopping and joining first keeps run() from drawing with a window or GC that has already
    // been freed.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    xcb_free_gc(m_x11->connection(), m_gc);
    xcb_destroy_window(m_x11->connection(), m_window);
    m_x11->sync();
}

std::chrono::milliseconds X11SlowPainter::takeLongestStall()
{
    return std::chrono::milliseconds(m_longestStall.exchange(0));
}

void X11SlowPainter::run()
{
    using Clock = std::chrono::steady_clock;
    xcb_connection_t* c = m_x11->connection();
    constexpr Clock::time_point nothingDue = Clock::time_point::max();
    Clock::time_point due = nothingDue;
    Clock::time_point lastLook = Clock::now();
    while (!m_stop) {
        const Clock::time_point now = Clock::now();
        // Normally about 2 ms plus the work of one pass; a thread starved of CPU shows a much
        // larger gap.
        const auto stall = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastLook).count();
        lastLook = now;
        auto longest = m_longestStall.load();
        // Raises the stored maximum without a lock: on failure compare_exchange_weak reloads
        // longest, and the loop ends once the stored value is at least stall.
        while (stall > longest && !m_longestStall.compare_exchange_weak(longest, stall)) { }
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // One fill answers every expose that came before it.
            if ((event->response_type & ~0x80) == XCB_EXPOSE && due == nothingDue)
                due = Clock::now() + m_delay;
            std::free(event);
        }
        if (Clock::now() >= due) {
            const xcb_rectangle_t all { 0, 0, uint16_t(m_geometry.width()), uint16_t(m_geometry.height()) };
            xcb_poly_fill_rectangle(c, m_window, m_gc, 1, &all);
            xcb_flush(c);
            due = nothingDue;
            ++m_paints;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace glimplet
