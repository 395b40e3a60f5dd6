#pragma once

#include "platform/async/Timer.h"

namespace glimplet {

// Timer over QTimer: each call gets its own QTimer, owned by the context so that it dies with it.
class QtTimer final : public Timer {
public:
    TimerHandle schedule(
        std::chrono::milliseconds delay, QObject* context, std::function<void()> function) override;
    TimerHandle scheduleRepeating(
        std::chrono::milliseconds interval, QObject* context, std::function<void()> function) override;
};

} // namespace glimplet
