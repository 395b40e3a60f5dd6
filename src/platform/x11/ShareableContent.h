#pragma once

#include <QRect>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace glimplet {

// One display (a RandR monitor) as captures see it.
struct ShareableDisplay {
    // The display id: the RandR monitor's name atom (or output id), never 0. It maps both ways to a QScreen
    // through DisplayRegistry.
    quint32 displayID = 0;
    // The monitor's name, which is also QScreen::name().
    QString name;
    // Bounds in global points (Qt's device-independent pixels), origin at the top left of the virtual
    // desktop.
    QRectF frame;
    // Bounds in the root window's pixels.
    QRect pixelFrame;
    // Pixels per point.
    qreal scale = 1;
    bool isMain = false;

    qreal width() const { return frame.width(); }
    qreal height() const { return frame.height(); }
    // A rectangle in this display's points (origin at its top left) in root pixels, unrounded.
    QRectF pixelRectOf(const QRectF& localPoints) const;
    // A rectangle in root pixels in global points.
    QRectF globalPointsOf(const QRectF& pixels) const;

    friend bool operator==(const ShareableDisplay&, const ShareableDisplay&) = default;
};

// The program a window belongs to.
struct ShareableApplication {
    // 0 when the window does not say (no _NET_WM_PID).
    qint64 processID = 0;
    // The window's WM_CLASS class, which stands for the bundle identifier on X11.
    QString bundleIdentifier;
    QString applicationName;

    friend bool operator==(const ShareableApplication&, const ShareableApplication&) = default;
};

// What a window is for, from _NET_WM_WINDOW_TYPE.
enum class WindowKind {
    normal,
    dialog,
    utility,
    desktop,
    dock,
    toolbar,
    menu,
    splash,
    dropdownMenu,
    popupMenu,
    tooltip,
    notification,
    combo,
    dnd,
};

// The stacking layer a kind of window lives in: 0 for ordinary application windows, below 0 for the
// desktop, above 0 for panels, menus, tooltips and notifications.
int windowLayerOf(WindowKind kind);
// Docks, panels, menus, tooltips, notifications, splash screens and toolbars: the desktop's own furniture,
// never offered as a window to capture.
bool isSystemWindowKind(WindowKind kind);

struct ShareableWindow {
    // The client window's id (the window the program created, not the window manager's frame).
    quint32 windowID = 0;
    // _NET_WM_NAME, else WM_NAME; absent when the window has neither.
    std::optional<QString> title;
    // The window with its frame (title bar and borders) in global points.
    QRectF frame;
    int windowLayer = 0;
    // Mapped and viewable, not iconified.
    bool isOnScreen = false;
    // _NET_WM_WINDOW_OPACITY, 1 when unset.
    qreal alpha = 1;
    WindowKind kind = WindowKind::normal;
    std::optional<ShareableApplication> owningApplication;

    friend bool operator==(const ShareableWindow&, const ShareableWindow&) = default;
};

// Everything that can be captured right now: the displays, the windows front-most first, and the programs
// that own them.
struct ShareableContent {
    std::vector<ShareableDisplay> displays;
    std::vector<ShareableWindow> windows;
    std::vector<ShareableApplication> applications;

    const ShareableDisplay* display(quint32 displayID) const;
    const ShareableWindow* window(quint32 windowID) const;
    // The display that holds most of `globalPoints` (the main display when it lies on none).
    const ShareableDisplay* displayContaining(const QRectF& globalPoints) const;
    // The programs that draw the desktop (own a window of the desktop kind), such as a file manager showing
    // icons on it.
    std::vector<ShareableApplication> desktopApplications() const;

    friend bool operator==(const ShareableContent&, const ShareableContent&) = default;
};

// The display a rectangle of root pixels is mostly on (the main display when it lies on none); null when
// there is no display.
const ShareableDisplay* displayHoldingPixels(
    const std::vector<ShareableDisplay>& displays, const QRect& pixels);

// One entry of the window server's on-screen list (front to back, desktop left out). Each value can be
// missing, as in the desktop's own list; X11 has no sharing state, so its windows always read as shared.
struct OnScreenWindowEntry {
    std::optional<quint32> number;
    std::optional<int> layer;
    std::optional<qreal> alpha;
    std::optional<int> sharingState;

    friend bool operator==(const OnScreenWindowEntry&, const OnScreenWindowEntry&) = default;
};

// The on-screen list as the window server gives it: the windows of `content` that are on screen, in its
// front-to-back order, without the desktop.
std::vector<OnScreenWindowEntry> onScreenWindowList(const ShareableContent& content);

} // namespace glimplet
