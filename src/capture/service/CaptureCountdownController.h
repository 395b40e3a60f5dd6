#pragma once

#include <functional>

namespace glimplet {

// The countdown overlay shown before a capture when the capture timer is on.
//
// The completion runs exactly once, through finish(): when the countdown runs out, when the user presses
// Escape, or when the capture service cancels it. A subclass shows the overlay and its one-second timer and
// calls finish() when it is done.
class CaptureCountdownController {
public:
    enum class Result { finished, cancelled };
    using Completion = std::function<void(Result)>;

    CaptureCountdownController() = default;
    CaptureCountdownController(const CaptureCountdownController&) = delete;
    CaptureCountdownController& operator=(const CaptureCountdownController&) = delete;
    virtual ~CaptureCountdownController() = default;

    // Counts `seconds` down on the screen under the pointer.
    void start(int seconds, Completion completion);

    // Stops the timer, removes the key monitors and the overlay, then calls the completion; nothing when no
    // completion is stored. The completion may drop the last reference to this controller.
    void finish(Result result);

    bool isPending() const { return static_cast<bool>(m_completion); }

protected:
    virtual void showCountdown(int seconds) = 0;
    // Stops the timer, removes the key monitors and orders the overlay out. Must not call finish().
    virtual void removeCountdown() = 0;

private:
    Completion m_completion;
};

} // namespace glimplet
