/*
 * Sets up the window flags and attributes that turn a widget into a floating overlay, and works
 * out the part of a display such overlays may use. Qt hides a widget when its window flags change,
 * so configure belongs before the widget is first shown.
 */
#include "capture/overlays/FloatingPanel.h"

#include "platform/x11/AllDesktops.h"
#include "platform/x11/DisplayRegistry.h"

#include <QScreen>

namespace glimplet {

void FloatingPanel::configure(QWidget& widget, Input input)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
        | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint;
    if (input == Input::passesThrough)
        flags |= Qt::WindowTransparentForInput;
    widget.setWindowFlags(flags);
    widget.setAttribute(Qt::WA_ShowWithoutActivating);
    widget.setAttribute(Qt::WA_TranslucentBackground);
    // With delete-on-close off, closing a panel only hides it and its owner keeps the widget.
    widget.setAttribute(Qt::WA_DeleteOnClose, false);
    AllDesktops::pin(widget);
}

QRectF FloatingPanel::visibleFrame(const ShareableDisplay& display)
{
    // Qt's available geometry is used only when that screen's geometry equals the display frame
    // exactly; any mismatch or a missing screen falls back to the whole frame.
    if (const QScreen* screen = DisplayRegistry::screen(display.displayID);
        screen && QRectF(screen->geometry()) == display.frame)
        return QRectF(screen->availableGeometry());
    return display.frame;
}

} // namespace glimplet
