/*
 * Builds the environment the application runs with: X11 screens and access, overlays that show
 * nothing, the process-wide timer and clock, and lookups for analytics, displays and the pointer.
 */
#include "capture/CaptureEnvironment.h"

#include "analytics/UsageAnalytics.h"
#include "capture/NullCaptureOverlays.h"
#include "platform/x11/DisplayRegistry.h"
#include "platform/x11/X11ScreenSource.h"

#include <QCoreApplication>
#include <QCursor>

namespace glimplet {

CaptureEnvironment CaptureEnvironment::system()
{
    CaptureEnvironment environment;
    // The object create() returns is taken into shared ownership here.
    environment.screens = std::shared_ptr<ScreenSource>(X11ScreenSource::create());
    environment.access = std::make_shared<X11ScreenAccess>();
    environment.overlays = std::make_shared<NullCaptureOverlays>();
    // The system timer and clock live for the whole run; the environment only borrows them.
    environment.timer = std::shared_ptr<Timer>(&Timer::system(), [](Timer*) {});
    environment.clock = std::shared_ptr<Clock>(&Clock::system(), [](Clock*) {});
    // These lambdas look things up on each call, so callers get the displays and pointer position
    // as they are at that moment.
    environment.recordUsage = [](const UsageEvent& event) { UsageAnalytics::shared().record(event); };
    environment.displays = [] { return DisplayRegistry::displays(); };
    environment.pointerLocation = [] { return QPointF(QCursor::pos()); };
    environment.ownProcessID = QCoreApplication::applicationPid();
    return environment;
}

} // namespace glimplet
