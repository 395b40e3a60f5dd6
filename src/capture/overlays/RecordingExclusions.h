#pragma once

#include "platform/x11/ShareableContent.h"

#include <vector>

namespace glimplet {

// What a recording of the screen leaves out: our own program, so that its overlays never show, and, when
// the desktop icons are hidden, the programs that draw the desktop together with desktop windows that name
// no program.
struct RecordingExclusions {
    std::vector<ShareableApplication> applications;
    std::vector<ShareableApplication> desktopPrograms;
    std::vector<quint32> desktopWindows;

    static RecordingExclusions of(
        const ShareableContent& content, qint64 ownProcessID, bool hideDesktopIcons);

    bool drawsDesktop(const ShareableApplication& application) const;
};

} // namespace glimplet
