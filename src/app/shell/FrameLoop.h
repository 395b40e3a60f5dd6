#pragma once

#include "platform/async/Timer.h"

#include <QObject>
#include <chrono>

namespace glimplet {

// A looping animation shown as a few frames drawn once: `frameCount` frames per cycle, each held for the
// same time. It wakes the program once per frame and only while running, where a Qt animation would wake
// it sixty times a second for as long as it runs. Its beat may shift by a few milliseconds so that other
// animations share its wake-ups. Time comes from a Timer, so tests step it by hand.
class FrameLoop final : public QObject {
    Q_OBJECT
public:
    FrameLoop(Timer& timer, std::chrono::milliseconds cycle, int frameCount, QObject* parent = nullptr);
    ~FrameLoop() override;

    // The length of one cycle in milliseconds.
    int duration() const { return int(m_cycle.count()); }
    std::chrono::milliseconds frameInterval() const { return m_cycle / m_frameCount; }
    // How far through the cycle `frame` stands, from 0 (the first frame) to just below 1.
    double progressOf(int frame) const { return double(frame) / m_frameCount; }

    int currentFrame() const { return m_frame; }
    bool isRunning() const { return m_running; }

    // Runs from the first frame, frameChanged(0) at once, until stopped.
    void start();
    // Holds the current frame; nothing is scheduled until the next start.
    void stop();

Q_SIGNALS:
    void frameChanged(int frame);

private:
    Timer& m_timer;
    std::chrono::milliseconds m_cycle;
    int m_frameCount;
    int m_frame = 0;
    bool m_running = false;
    TimerHandle m_next;
};

} // namespace glimplet
