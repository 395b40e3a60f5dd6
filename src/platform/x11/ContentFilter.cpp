/*
 * Builds capture filters and decides, window by window, what a display filter leaves out. A
 * display filter covers the display's size in points at the display's scale. A window filter takes
 * the window's frame size, and takes the id and scale of the display containing the window when
 * there is one. scaledPixelLength turns a length in points into a pixel count clamped to the int
 * range.
 */
#include "platform/x11/ContentFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimplet {

ContentFilter ContentFilter::display(const ShareableDisplay& display,
    std::vector<ShareableApplication> excludingApplications, std::vector<quint32> exceptingWindows)
{
    ContentFilter filter;
    filter.kind = Kind::display;
    filter.displayID = display.displayID;
    filter.excludedApplications = std::move(excludingApplications);
    filter.exceptingWindows = std::move(exceptingWindows);
    // The origin is set to 0,0 because contentRect is relative to the display, not to the global
    // desktop.
    filter.contentRect = QRectF(QPointF(0, 0), display.frame.size());
    filter.pointPixelScale = display.scale;
    return filter;
}

ContentFilter ContentFilter::displayExcludingWindows(
    const ShareableDisplay& display, std::vector<quint32> excludingWindows)
{
    // Starts as a display filter that leaves out no programs, then gets the list of windows.
    ContentFilter filter = ContentFilter::display(display);
    filter.excludedWindows = std::move(excludingWindows);
    return filter;
}

ContentFilter ContentFilter::window(const ShareableWindow& window, const ShareableContent& content)
{
    ContentFilter filter;
    filter.kind = Kind::window;
    filter.windowID = window.windowID;
    filter.contentRect = QRectF(QPointF(0, 0), window.frame.size());
    // When no display contains the frame, displayID stays 0 and the scale stays 1.
    if (const ShareableDisplay* display = content.displayContaining(window.frame)) {
        filter.displayID = display->displayID;
        filter.pointPixelScale = display->scale;
    }
    return filter;
}

bool ContentFilter::excludes(
    quint32 windowID, const std::optional<ShareableApplication>& application, quint32 frameID) const
{
    // A window is listed when its own id is in the list, or when frameID is non-zero and the
    // frame's id is. A frameID of 0 never matches.
    const auto listed = [&](const std::vector<quint32>& ids) {
        return std::find(ids.begin(), ids.end(), windowID) != ids.end()
            || (frameID != 0 && std::find(ids.begin(), ids.end(), frameID) != ids.end());
    };
    // Explicit window exclusion wins over everything else, including the excepting list.
    if (listed(excludedWindows))
        return true;
    if (!application)
        return false;
    const bool programLeftOut
        = std::find(excludedApplications.begin(), excludedApplications.end(), *application)
        != excludedApplications.end();
    // Example: with program P excluded and window 7 excepted, P's window 7 stays and P's window 8
    // is left out.
    return programLeftOut && !listed(exceptingWindows);
}

int scaledPixelLength(qreal points, qreal scale)
{
    const qreal value = std::round(points * scale); // std::round rounds halves away from zero
    // NaN, infinities and anything that rounds below 1 give 1. For example, 0.4 points at scale 1
    // gives 1 pixel, and 1.5 points at scale 1 gives 2.
    if (!std::isfinite(value) || value < 1)
        return 1;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(value);
}

} // namespace glimplet
