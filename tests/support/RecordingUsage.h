/*
 * A usage recorder for tests that keeps every event handed to `record`, in order, even while
 * `enabled` is false. `features` picks out the feature events' features.
 */
#pragma once

#include "analytics/UsageFeature.h"
#include "analytics/UsageRecorder.h"

#include <QList>
#include <variant>

namespace glimplet {

// Records every usage event.
class RecordingUsage final : public UsageRecorder {
public:
    void record(const UsageEvent& event) override { events.append(event); }
    bool isEnabled() const override { return enabled; }

    // The feature events recorded, in order.
    QList<UsageFeature> features() const
    {
        QList<UsageFeature> found;
        for (const UsageEvent& event : events) {
            // Events of any other kind are skipped.
            if (const auto* feature = std::get_if<UsageEvent::Feature>(&event.kind))
                found.append(feature->feature);
        }
        return found;
    }

    QList<UsageEvent> events;
    bool enabled = true;
};

} // namespace glimplet
