#pragma once

#include "capture/encoding/CaptureError.h"
#include "capture/encoding/QuickGIFEncoder.h"
#include "platform/x11/ScreenStreamOutput.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace glimplet {

// The receiving end of the screen stream of one quick-GIF recording. Complete frames go, in order, to a
// serial queue of its own, where they are packed and handed to a QuickGIFEncoder made on the first frame.
// The first error is kept and reported once; later frames are ignored. `finish` runs after every frame
// already queued.
class GIFSampleSink final : public QObject, public ScreenStreamOutput {
    Q_OBJECT

public:
    using Finished = QuickGIFEncoder::Finished;

    // At most `maximumQueuedFrames` frames wait or are being encoded; a stream that delivers faster loses
    // the frames beyond that, which keeps memory bounded when encoding falls behind.
    explicit GIFSampleSink(int maximumQueuedFrames = 3, QObject* parent = nullptr);
    // Waits for the frames already queued.
    ~GIFSampleSink() override;

    // Called on this object's thread (a queued call) with the first encoding error, and with the error of
    // a stream that stopped on its own. Install it before the stream starts.
    void setOnError(std::function<void(const CaptureError&)> onError) { m_onError = std::move(onError); }

    void streamDidOutput(ScreenFrame frame, ScreenOutputType type) override;
    void streamDidStop(const ScreenError& error) override;

    // Finishes the GIF at `time` (the stream's clock) into `destination`, or a free numbered name beside
    // it, after the frames already queued. Fails with the first encoding error, or when no frame arrived.
    QCoro::Task<std::expected<Finished, CaptureError>> finish(double time, QString destination);

private:
    // Touched only on the queue.
    struct Recording {
        std::unique_ptr<QuickGIFEncoder> encoder;
        std::optional<CaptureError> failure;
    };

    void process(const ScreenFrame& frame);
    void report(const CaptureError& error);

    std::function<void(const CaptureError&)> m_onError;
    std::shared_ptr<Recording> m_recording = std::make_shared<Recording>();
    const int m_maximumQueuedFrames;
    std::atomic<int> m_queuedFrames { 0 };
    QThreadPool m_queue;
};

} // namespace glimplet
