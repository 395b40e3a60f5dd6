#pragma once

#include "characters/camera/FaceAnalyzer.h"

#include <atomic>
#include <mutex>

namespace glimplet {

// Answers every frame with the same scripted observation (no face unless set) and counts the frames.
// Called on the camera's analysis thread, hence the lock.
class FakeFaceAnalyzer final : public FaceAnalyzer {
public:
    CharacterFrameObservation observe(const QImage&) override
    {
        std::lock_guard lock(m_mutex);
        ++calls;
        return m_answer;
    }
    void setAnswer(const CharacterFrameObservation& answer)
    {
        std::lock_guard lock(m_mutex);
        m_answer = answer;
    }
    CharacterFrameObservation answer()
    {
        std::lock_guard lock(m_mutex);
        return m_answer;
    }

    std::atomic<int> calls = 0;

private:
    std::mutex m_mutex;
    CharacterFrameObservation m_answer;
};

} // namespace glimplet
