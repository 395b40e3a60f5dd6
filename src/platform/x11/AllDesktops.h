#pragma once

#include <cstdint>

class QWidget;

namespace glimplet {

// Puts a top-level window on every virtual desktop, so that a panel that belongs to a capture in progress
// (or to its result) stays in reach when the user switches desktops. Window managers that follow EWMH read
// it from the window's _NET_WM_DESKTOP (all desktops) and _NET_WM_STATE_STICKY.
namespace AllDesktops {

// _NET_WM_DESKTOP's value for "every desktop".
inline constexpr uint32_t kEveryDesktop = 0xFFFFFFFF;

// Keeps `window` on every desktop each time it is shown from now on (window managers forget a window's
// desktop once it is hidden). Without an X connection (the offscreen platform, Wayland) it does nothing.
void pin(QWidget& window);

} // namespace AllDesktops

} // namespace glimplet
