#pragma once

#include "platform/x11/ShareableContent.h"

#include <QRectF>
#include <QWidget>

namespace glimplet {

// The small always-on-top windows that float over other programs during a recording: they never take the
// keyboard focus, appear without activating the program and stay on every virtual desktop. Without a
// compositing manager, translucent parts show whatever the window's mask leaves out, so callers give the
// visible shape as a mask.
namespace FloatingPanel {

enum class Input { accepts, passesThrough };

// Turns `widget` into such a window; `passesThrough` lets every click reach what lies below.
void configure(QWidget& widget, Input input);

// The part of `display` that panels may use (without docks and panels), in global points; the display's
// whole frame when Qt's screen of that display no longer matches it.
QRectF visibleFrame(const ShareableDisplay& display);

} // namespace FloatingPanel

} // namespace glimplet
