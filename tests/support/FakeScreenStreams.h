#pragma once

#include "platform/x11/ScreenStream.h"

#include <optional>
#include <vector>

namespace glimplet {

// Makes screen streams that record what they were asked for and hand scripted frames to their output as
// they start, from the calling thread. Failures of making, starting and stopping are set by the test. It must
// outlive the streams it makes.
class FakeScreenStreams {
public:
    struct Made {
        ContentFilter filter;
        ScreenStreamConfiguration configuration;
        ScreenStreamOutput* output = nullptr;
    };

    std::vector<Made> made;
    std::optional<ScreenError> makeError;
    std::optional<ScreenError> startError;
    std::optional<ScreenError> stopError;
    std::vector<ScreenFrame> framesOnStart;
    int startCount = 0;
    int stopCount = 0;
    bool running = false;

    ScreenStreamFactory factory()
    {
        return [this](const ContentFilter& filter, const ScreenStreamConfiguration& configuration,
                   ScreenStreamOutput& output) -> std::expected<std::unique_ptr<ScreenStream>, ScreenError> {
            if (makeError)
                return std::unexpected(*makeError);
            made.push_back({ filter, configuration, &output });
            return std::unique_ptr<ScreenStream>(new Stream(*this, output));
        };
    }

private:
    class Stream final : public ScreenStream {
    public:
        Stream(FakeScreenStreams& owner, ScreenStreamOutput& output)
            : m_owner(owner)
            , m_output(output)
        { }
        ~Stream() override { m_owner.running = false; }

        QCoro::Task<std::expected<void, ScreenError>> startCapture() override
        {
            ++m_owner.startCount;
            if (m_owner.startError)
                co_return std::unexpected(*m_owner.startError);
            m_owner.running = true;
            for (const ScreenFrame& frame : m_owner.framesOnStart)
                m_output.streamDidOutput(frame, ScreenOutputType::screen);
            co_return std::expected<void, ScreenError> {};
        }
        QCoro::Task<std::expected<void, ScreenError>> stopCapture() override
        {
            ++m_owner.stopCount;
            m_owner.running = false;
            if (m_owner.stopError)
                co_return std::unexpected(*m_owner.stopError);
            co_return std::expected<void, ScreenError> {};
        }

    private:
        FakeScreenStreams& m_owner;
        ScreenStreamOutput& m_output;
    };
};

} // namespace glimplet
