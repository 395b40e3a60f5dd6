/*
 * Steps a frame counter on a repeating timer. start resets it to frame 0 and schedules a step
 * every frameInterval, and stop cancels the step.
 */
#include "app/shell/FrameLoop.h"

#include <algorithm>

namespace glimplet {

FrameLoop::FrameLoop(Timer& timer, std::chrono::milliseconds cycle, int frameCount, QObject* parent)
    : QObject(parent)
    , m_timer(timer)
    , m_cycle(cycle)
    , m_frameCount(std::max(1, frameCount))
{ }

FrameLoop::~FrameLoop()
{
    m_next.cancel();
}

void FrameLoop::start()
{
    m_next.cancel();
    m_running = true;
    m_frame = 0;
    Q_EMIT frameChanged(m_frame);
    m_next = m_timer.scheduleRepeating(frameInterval(), this, [this] {
        // The counter wraps, so with 4 frames it runs 0, 1, 2, 3, 0. The constructor keeps
        // m_frameCount at least 1.
        m_frame = (m_frame + 1) % m_frameCount;
        Q_EMIT frameChanged(m_frame);
    });
}

void FrameLoop::stop()
{
    m_running = false;
    m_next.cancel();
}

} // namespace glimplet
