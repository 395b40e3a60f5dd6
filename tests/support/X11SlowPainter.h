#pragma once

#include "platform/x11/X11Connection.h"

#include <QColor>
#include <QRect>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace glimplet {

// Another program's window that paints late, as a busy application does: whenever part of it is uncovered
// the server clears it to `background` at once, and the program fills it with `color` only `delay` after
// the expose. It runs on a connection and a thread of its own, so it paints while the test's thread waits.
// The window is placed by the program itself (no window manager frame), below all others, and goes with
// this object.
class X11SlowPainter {
public:
    // Null when there is no X server.
    static std::unique_ptr<X11SlowPainter> show(
        QRect geometry, QColor background, QColor color, std::chrono::milliseconds delay);
    ~X11SlowPainter();
    X11SlowPainter(const X11SlowPainter&) = delete;
    X11SlowPainter& operator=(const X11SlowPainter&) = delete;

    xcb_window_t window() const { return m_window; }
    // How many times it has filled the window so far.
    int paints() const { return m_paints.load(); }
    // The longest time its thread went without looking at its events since the last call: on a machine
    // too busy to run it, an expose may be answered far later than `delay`.
    std::chrono::milliseconds takeLongestStall();

private:
    X11SlowPainter(std::unique_ptr<X11Connection> x11, QColor color, std::chrono::milliseconds delay);
    void run();

    std::unique_ptr<X11Connection> m_x11;
    xcb_window_t m_window = 0;
    xcb_gcontext_t m_gc = 0;
    QRect m_geometry;
    std::chrono::milliseconds m_delay;
    uint32_t m_pixel = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_paints { 0 };
    std::atomic<std::chrono::milliseconds::rep> m_longestStall { 0 };
    std::thread m_thread;
};

} // namespace glimplet
