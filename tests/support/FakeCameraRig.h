#pragma once

#include "characters/camera/GuidedCharacterCamera.h"
#include "platform/defaults/UserDefaults.h"
#include "support/FakeCameraBackend.h"
#include "support/FakeClock.h"
#include "support/FakeFaceAnalyzer.h"
#include "support/FakeTimer.h"

#include <memory>

namespace glimplet {

// Everything a guided camera model runs on, faked: a test fixture derives from it and makes models with
// makeCamera(). Only for tests that link the character camera module.
struct FakeCameraRig {
    std::unique_ptr<GuidedCharacterCamera> makeCamera()
    {
        return std::make_unique<GuidedCharacterCamera>(backend, analyzer, defaults, clock, timer);
    }

    FakeClock clock;
    FakeTimer timer { &clock };
    FakeCameraBackend backend;
    FakeFaceAnalyzer analyzer;
    UserDefaults defaults { QString() };
};

} // namespace glimplet
