#pragma once

#include "capture/service/CaptureEnvironment.h"
#include "platform/async/Clock.h"
#include "platform/async/Timer.h"
#include "platform/x11/ScreenAccess.h"
#include "platform/x11/X11DisplayLocator.h"
#include "platform/x11/X11ScreenSource.h"
#include "support/FakeAlertPresenter.h"
#include "support/RecordingUsage.h"

#include <QCoreApplication>
#include <memory>

namespace glimplet {

// The running X server's screens with the real timer and clock, usage events recorded and alerts scripted:
// what the tests that capture the real screen give a capture service or an overlay. Needs an X server.
struct LiveCaptureEnvironment {
    std::unique_ptr<X11ScreenSource> screens = X11ScreenSource::create();
    X11ScreenAccess access;
    X11DisplayLocator displays;
    RecordingUsage usage;
    FakeAlertPresenter alerts;

    bool hasScreens() const { return screens != nullptr; }
    CaptureEnvironment environment()
    {
        return { .screens = *screens,
            .access = access,
            .displays = displays,
            .timer = Timer::system(),
            .clock = Clock::system(),
            .analytics = usage,
            .alerts = alerts,
            .ownProcessID = QCoreApplication::applicationPid() };
    }
};

} // namespace glimplet
