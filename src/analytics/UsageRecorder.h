#pragma once

#include "analytics/UsageEvent.h"

namespace glimplet {

// What a feature needs of the analytics client: hand over an event and ask whether anyone collects.
// UsageAnalytics is the program's one implementation; tests record the events instead.
class UsageRecorder {
public:
    virtual ~UsageRecorder() = default;
    // Takes the event on the main thread and returns at once; nothing comes back.
    virtual void record(const UsageEvent& event) = 0;
    // Whether events are collected at all, so that costly ones need not be built otherwise.
    virtual bool isEnabled() const = 0;
};

} // namespace glimplet
