/*
 * Collects what a screen recording must leave out from a snapshot of the shareable content.
 * Applications are matched on our own process ID or, when desktop icons are hidden, against the
 * programs that draw the desktop. Desktop windows without an owning application are collected by
 * window ID.
 */
#include "capture/overlays/RecordingExclusions.h"

#include <algorithm>

namespace glimplet {

RecordingExclusions RecordingExclusions::of(
    const ShareableContent& content, qint64 ownProcessID, bool hideDesktopIcons)
{
    RecordingExclusions exclusions;
    // desktopPrograms has to be filled before the loop below, because drawsDesktop reads it. With
    // icons shown it stays empty, so only our own process can match.
    if (hideDesktopIcons)
        exclusions.desktopPrograms = content.desktopApplications();
    for (const ShareableApplication& application : content.applications) {
        if (application.processID == ownProcessID || exclusions.drawsDesktop(application))
            exclusions.applications.push_back(application);
    }
    if (hideDesktopIcons) {
        for (const ShareableWindow& window : content.windows) {
            // These windows name no application, so excluding applications cannot remove them;
            // they are listed by their ID instead.
            if (window.kind == WindowKind::desktop && !window.owningApplication)
                exclusions.desktopWindows.push_back(window.windowID);
        }
    }
    return exclusions;
}

bool RecordingExclusions::drawsDesktop(const ShareableApplication& application) const
{
    return std::find(desktopPrograms.begin(), desktopPrograms.end(), application) != desktopPrograms.end();
}

} // namespace glimplet
