#pragma once

#include "platform/async/Timer.h"

#include <QPointer>
#include <vector>

namespace glimplet {

class FakeClock;

// A timer whose calls run only when the test advances it, in the order they fall due. When given a clock,
// advancing moves the clock too, so code that reads the clock in a callback sees the time of the call.
class FakeTimer final : public Timer {
public:
    explicit FakeTimer(FakeClock* clock = nullptr)
        : m_clock(clock)
    { }

    TimerHandle schedule(
        std::chrono::milliseconds delay, QObject* context, std::function<void()> function) override;
    // Runs exactly every `interval`.
    TimerHandle scheduleRepeating(
        std::chrono::milliseconds interval, QObject* context, std::function<void()> function) override;

    // Moves time forward by `by`, running every call that falls due on the way (also calls scheduled by
    // those calls, when they fall due within the same advance).
    void advance(std::chrono::milliseconds by);
    // How many calls are waiting (cancelled ones and those whose context is gone do not count).
    int pendingCount() const;
    // The delay of the call that falls due first, from now; nullopt when none waits.
    std::optional<std::chrono::milliseconds> nextDelay() const;
    std::chrono::milliseconds elapsed() const { return m_now; }

private:
    struct Entry;
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::chrono::milliseconds m_now { 0 };
    quint64 m_sequence = 0;
    FakeClock* m_clock;
};

} // namespace glimplet
