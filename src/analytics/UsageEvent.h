#pragma once

#include "analytics/UsageCaptureResult.h"
#include "analytics/UsageFeature.h"
#include "analytics/UsagePrecision.h"
#include "analytics/UsageZoomInput.h"
#include "core/CaptureMode.h"

#include <optional>
#include <variant>

namespace glimplet {

// One thing worth counting about the program's use. It carries no file name, text or image: only which
// feature was used and a few coarse qualifiers. It lives only in the analytics queue.
struct UsageEvent {
    struct Feature {
        UsageFeature feature;
    };
    // A capture started or ended; whether the countdown was on and whether it ran in a repeated session.
    struct Capture {
        CaptureMode mode;
        UsageCaptureResult result;
        bool timer = false;
        bool multishot = false;
    };
    // A precision aid of the area selector; whether the selection was for a quick GIF.
    struct Precision {
        UsagePrecision precision;
        bool isGIF = false;
    };
    // The editor's zoom changed; no percent means the zoom fits the window.
    struct Zoom {
        UsageZoomInput input;
        std::optional<double> percent;
    };
    // A quick GIF recording ended; whether the time limit stopped it.
    struct Gif {
        double durationSeconds = 0;
        bool timedOut = false;
    };

    std::variant<Feature, Capture, Precision, Zoom, Gif> kind;

    static UsageEvent feature(UsageFeature feature) { return { Feature { feature } }; }
    static UsageEvent capture(CaptureMode mode, UsageCaptureResult result, bool timer, bool multishot)
    {
        return { Capture { mode, result, timer, multishot } };
    }
    static UsageEvent precision(UsagePrecision precision, bool isGIF)
    {
        return { Precision { precision, isGIF } };
    }
    static UsageEvent zoom(UsageZoomInput input, std::optional<double> percent)
    {
        return { Zoom { input, percent } };
    }
    static UsageEvent gif(double durationSeconds, bool timedOut)
    {
        return { Gif { durationSeconds, timedOut } };
    }
};

} // namespace glimplet
