#pragma once

#include <QDateTime>
#include <chrono>

namespace glimplet {

// Where code that measures time or stamps dates reads the time, so tests can set it.
class Clock {
public:
    using SteadyTime = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    // For durations: never jumps.
    virtual SteadyTime now() const = 0;
    // For dates shown or stored; UTC.
    virtual QDateTime wallNow() const = 0;

    // The real clock.
    static Clock& system();
};

class SystemClock final : public Clock {
public:
    SteadyTime now() const override { return std::chrono::steady_clock::now(); }
    QDateTime wallNow() const override { return QDateTime::currentDateTimeUtc(); }
};

} // namespace glimplet
