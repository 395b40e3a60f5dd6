/*
 * Geometry and lookup helpers over the capture snapshot: converting rectangles between a display's
 * points and root pixels, picking the display a rectangle mostly lies on, mapping window kinds to
 * stacking layers, and deriving the desktop programs and the on-screen window list from the
 * windows in their stored order.
 */
#include "platform/x11/ShareableContent.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace glimplet {

namespace {

// The display whose `area` (points or pixels) overlaps `rect` most; a rectangle that lies off every
// display still gets the main display (and with it the main display's scale).
template <typename Area>
const ShareableDisplay* displayHolding(
    const std::vector<ShareableDisplay>& displays, const QRectF& rect, Area area)
{
    const ShareableDisplay* best = nullptr;
    qreal bestOverlap = 0;
    for (const auto& d : displays) {
        const QRectF overlap = std::invoke(area, d).intersected(rect);
        const qreal size = overlap.width() * overlap.height();
        // Strictly greater, so on a tie the earlier display wins, and a zero-area overlap never
        // counts.
        if (size > bestOverlap) {
            best = &d;
            bestOverlap = size;
        }
    }
    if (best)
        return best;
    const auto main
        = std::find_if(displays.begin(), displays.end(), [](const ShareableDisplay& d) { return d.isMain; });
    // Fallback order: the display marked main, else the first one, else null for an empty list.
    return main != displays.end() ? &*main : displays.empty() ? nullptr : &displays.front();
}

} // namespace

QRectF ShareableDisplay::pixelRectOf(const QRectF& localPoints) const
{
    // Example: pixelFrame at (1920, 0), scale 2, local rectangle (10, 20, 100×50) gives (1940, 40,
    // 200×100).
    return QRectF(pixelFrame.x() + localPoints.x() * scale, pixelFrame.y() + localPoints.y() * scale,
        localPoints.width() * scale, localPoints.height() * scale);
}

QRectF ShareableDisplay::globalPointsOf(const QRectF& pixels) const
{
    // A scale of zero or below is treated as 1 so the division stays finite. Example, the inverse
    // of the one above: pixels (1940, 40, 200×100) with frame origin (960, 0) give (970, 20,
    // 100×50).
    const qreal s = scale > 0 ? scale : 1;
    return QRectF(frame.x() + (pixels.x() - pixelFrame.x()) / s,
        frame.y() + (pixels.y() - pixelFrame.y()) / s, pixels.width() / s, pixels.height() / s);
}

const ShareableDisplay* displayHoldingPixels(
    const std::vector<ShareableDisplay>& displays, const QRect& pixels)
{
    return displayHolding(
        displays, QRectF(pixels), [](const ShareableDisplay& d) { return QRectF(d.pixelFrame); });
}

int windowLayerOf(WindowKind kind)
{
    // The same numbers the desktop's window levels use, so that code comparing layers reads the same.
    switch (kind) {
    case WindowKind::normal:
    case WindowKind::dialog:
    case WindowKind::utility:
        return 0;
    case WindowKind::desktop:
        // Far below every other kind, while keeping room beneath it without underflow.
        return std::numeric_limits<int>::min() + 25;
    case WindowKind::toolbar:
        return 3;
    case WindowKind::dock:
        return 20;
    case WindowKind::menu:
        return 24;
    case WindowKind::notification:
        return 23;
    case WindowKind::splash:
        return 25;
    case WindowKind::dropdownMenu:
    case WindowKind::popupMenu:
    case WindowKind::combo:
        return 101;
    case WindowKind::tooltip:
        return 102;
    case WindowKind::dnd:
        return 500;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

bool isSystemWindowKind(WindowKind kind)
{
    switch (kind) {
    case WindowKind::normal:
    case WindowKind::dialog:
    case WindowKind::utility:
    case WindowKind::desktop:
        return false;
    default:
        return true;
    }
}

const ShareableDisplay* ShareableContent::display(quint32 displayID) const
{
    for (const auto& d : displays) {
        if (d.displayID == displayID)
            return &d;
    }
    return nullptr;
}

const ShareableWindow* ShareableContent::window(quint32 windowID) const
{
    for (const auto& w : windows) {
        if (w.windowID == windowID)
            return &w;
    }
    return nullptr;
}

const ShareableDisplay* ShareableContent::displayContaining(const QRectF& globalPoints) const
{
    return displayHolding(displays, globalPoints, &ShareableDisplay::frame);
}

std::vector<ShareableApplication> ShareableContent::desktopApplications() const
{
    std::vector<ShareableApplication> result;
    for (const auto& w : windows) {
        // Duplicates are found by comparing the whole application struct; the result keeps the
        // order of first appearance.
        if (w.kind == WindowKind::desktop && w.owningApplication
            && std::find(result.begin(), result.end(), *w.owningApplication) == result.end())
            result.push_back(*w.owningApplication);
    }
    return result;
}

std::vector<OnScreenWindowEntry> onScreenWindowList(const ShareableContent& content)
{
    std::vector<OnScreenWindowEntry> entries;
    for (const auto& w : content.windows) {
        if (!w.isOnScreen || w.kind == WindowKind::desktop)
            continue;
        // Order of content.windows is kept; sharingState is always 1.
        entries.push_back({ w.windowID, w.windowLayer, w.alpha, 1 });
    }
    return entries;
}

} // namespace glimplet
