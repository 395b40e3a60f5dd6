#pragma once

#include "capture/service/CaptureEnvironment.h"
#include "support/FakeAlertPresenter.h"
#include "support/FakeCaptureOverlays.h"
#include "support/FakeClock.h"
#include "support/FakeDisplayLocator.h"
#include "support/FakeScreenSource.h"
#include "support/FakeTimer.h"
#include "support/RecordingUsage.h"

#include <memory>
#include <optional>
#include <vector>

namespace glimplet {

// Everything a capture service or a recorder reaches, as fakes. A test may put a fresh screen source in
// before it asks for the environment.
struct FakeCaptureEnvironment {
    static constexpr qint64 kOwnProcess = 4242;

    std::shared_ptr<FakeScreenSource> screens = std::make_shared<FakeScreenSource>();
    FakeScreenAccess access;
    // Shown in place of the screen source's displays when set.
    std::optional<std::vector<ShareableDisplay>> displaysShown;
    FakeDisplayLocator displays { [this] { return displaysShown.value_or(screens->content.displays); } };
    FakeClock clock;
    FakeTimer timer { &clock };
    RecordingUsage analytics;
    FakeAlertPresenter alerts;
    FakeCaptureOverlays overlays;
    qint64 ownProcessID = kOwnProcess;

    CaptureEnvironment environment()
    {
        return { .screens = *screens,
            .access = access,
            .displays = displays,
            .timer = timer,
            .clock = clock,
            .analytics = analytics,
            .alerts = alerts,
            .ownProcessID = ownProcessID };
    }
};

} // namespace glimplet
