#pragma once

#include "capture/service/CaptureEnvironment.h"
#include "support/FakeAlertPresenter.h"
#include "support/FakeCaptureOverlays.h"
#include "support/FakeClock.h"
#include "support/FakeDisplayLocator.h"
#include "support/FakeScreenSource.h"
#include "support/FakeTimer.h"
#include "support/RecordingUsage.h"

namespace glimplet {

// Everything a capture service reaches, as fakes: for the tests that need a service but look at its folder
// rather than at its flows (those use CaptureFlowHarness).
struct FakeCaptureEnvironment {
    static constexpr qint64 kOwnProcess = 4242;

    FakeScreenSource screens;
    FakeScreenAccess access;
    FakeDisplayLocator displays { [this] { return screens.content.displays; } };
    FakeClock clock;
    FakeTimer timer { &clock };
    RecordingUsage analytics;
    FakeAlertPresenter alerts;
    FakeCaptureOverlays overlays;

    CaptureEnvironment environment()
    {
        return { .screens = screens,
            .access = access,
            .displays = displays,
            .timer = timer,
            .clock = clock,
            .analytics = analytics,
            .alerts = alerts,
            .ownProcessID = kOwnProcess };
    }
};

} // namespace glimplet
