#pragma once

#include "platform/x11/ScreenStreamOutput.h"

#include <thread>
#include <utility>
#include <vector>

namespace glimplet {

// A screen stream that plays scripted samples to an output from a thread of its own, as a real stream
// does. Samples are delivered in order; `waitUntilPlayed` returns once all of them were handed over.
class FakeScreenStream {
public:
    struct Sample {
        ScreenFrame frame;
        ScreenOutputType type = ScreenOutputType::screen;
    };

    explicit FakeScreenStream(ScreenStreamOutput& output)
        : m_output(output)
    { }
    ~FakeScreenStream() { waitUntilPlayed(); }

    void play(std::vector<Sample> samples)
    {
        waitUntilPlayed();
        m_thread = std::jthread([this, samples = std::move(samples)] {
            for (const Sample& sample : samples)
                m_output.streamDidOutput(sample.frame, sample.type);
        });
    }

    // The stream ends on its own with `error`, from its thread.
    void failWith(ScreenError error)
    {
        waitUntilPlayed();
        m_thread = std::jthread([this, error = std::move(error)] { m_output.streamDidStop(error); });
    }

    void waitUntilPlayed()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    ScreenStreamOutput& m_output;
    std::jthread m_thread;
};

} // namespace glimplet
