#pragma once

#include "platform/async/Clock.h"

#include <QTimeZone>

namespace glimplet {

// A clock that stands still until a test moves it. Steady and wall time move together.
class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime wallStart = QDateTime(QDate(2025, 1, 1), QTime(12, 0), QTimeZone::utc()))
        : m_wall(std::move(wallStart))
    { }

    SteadyTime now() const override { return m_steady; }
    QDateTime wallNow() const override { return m_wall; }

    void advance(std::chrono::milliseconds by)
    {
        m_steady += by;
        m_wall = m_wall.addMSecs(by.count());
    }
    void setWallNow(const QDateTime& wall) { m_wall = wall; }

private:
    SteadyTime m_steady { std::chrono::hours(1) };
    QDateTime m_wall;
};

} // namespace glimplet
