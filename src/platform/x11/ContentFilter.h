#pragma once

#include "platform/x11/ShareableContent.h"

#include <QRectF>
#include <optional>
#include <vector>

namespace glimplet {

// What a screenshot shows: a whole display with some programs' or windows' windows left out, or one window
// alone, whatever covers it.
struct ContentFilter {
    enum class Kind { display, window };

    Kind kind = Kind::display;
    // The display of a display filter, and the display a window filter's window is on.
    quint32 displayID = 0;
    // The window of a window filter.
    quint32 windowID = 0;
    // Display filters: the windows of these programs are left out of the image …
    std::vector<ShareableApplication> excludedApplications;
    // … except these windows, which stay …
    std::vector<quint32> exceptingWindows;
    // … and these windows are left out whatever program owns them.
    std::vector<quint32> excludedWindows;
    // The size of what is captured in points: the display's, or the window's with its frame. The origin is
    // the display's (or window's) top-left corner.
    QRectF contentRect;
    // Pixels per point of the display.
    qreal pointPixelScale = 1;

    // The whole display, leaving out the windows of `excludingApplications` except `exceptingWindows`.
    static ContentFilter display(const ShareableDisplay& display,
        std::vector<ShareableApplication> excludingApplications = {},
        std::vector<quint32> exceptingWindows = {});
    // The whole display, leaving out the given windows.
    static ContentFilter displayExcludingWindows(
        const ShareableDisplay& display, std::vector<quint32> excludingWindows);
    // One window alone, at the scale of the display it is (mostly) on.
    static ContentFilter window(const ShareableWindow& window, const ShareableContent& content);

    // Whether a window of `application` with id `windowID` (or, for a managed window, its frame `frameID`) is
    // left out of a display image.
    bool excludes(
        quint32 windowID, const std::optional<ShareableApplication>& application, quint32 frameID = 0) const;
    bool leavesNothingOut() const { return excludedApplications.empty() && excludedWindows.empty(); }

    friend bool operator==(const ContentFilter&, const ContentFilter&) = default;
};

// How the screenshot is made: its size in pixels, the part of the display it shows, and whether the mouse
// pointer is drawn in.
struct ScreenshotConfiguration {
    int width = 0;
    int height = 0;
    // Points, origin at the display's top-left corner; the whole content when absent.
    std::optional<QRectF> sourceRect;
    bool showsCursor = true;

    friend bool operator==(const ScreenshotConfiguration&, const ScreenshotConfiguration&) = default;
};

// The pixel size of `points` at `scale`: each side rounded to the nearest whole number, halves away from
// zero, and at least 1.
int scaledPixelLength(qreal points, qreal scale);

} // namespace glimplet
