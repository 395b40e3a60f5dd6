#pragma once

#include "analytics/UsageEvent.h"
#include "capture/CaptureOverlayFactory.h"
#include "platform/async/Clock.h"
#include "platform/async/Timer.h"
#include "platform/x11/ScreenAccess.h"
#include "platform/x11/ScreenSource.h"
#include "platform/x11/ShareableContent.h"

#include <QPointF>
#include <functional>
#include <memory>
#include <vector>

namespace glimplet {

// What the capture flows reach outside the capture service: the screen, the overlays, the clock, the usage
// analytics, and the screens with the pointer. The application uses system(); tests put fakes in.
struct CaptureEnvironment {
    std::shared_ptr<ScreenSource> screens;
    std::shared_ptr<ScreenAccess> access;
    std::shared_ptr<CaptureOverlayFactory> overlays;
    std::shared_ptr<Timer> timer;
    // Names new files after its wall time.
    std::shared_ptr<Clock> clock;
    std::function<void(const UsageEvent&)> recordUsage;
    // The connected displays as the screens show them (not the shareable content): where panels can go.
    std::function<std::vector<ShareableDisplay>()> displays;
    // The mouse pointer in global points.
    std::function<QPointF()> pointerLocation;
    // The id of the program whose windows are "our own".
    qint64 ownProcessID = 0;

    // The running X server (no screens when the program does not run on X), the real clock, timer, screens
    // and analytics, and overlays that show nothing until the application puts its own in.
    static CaptureEnvironment system();
};

} // namespace glimplet
