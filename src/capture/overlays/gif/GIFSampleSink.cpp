#include "capture/overlays/gif/GIFSampleSink.h"

#include <QCoroFuture>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>
#include <cstring>

namespace glimplet {

GIFSampleSink::GIFSampleSink(int maximumQueuedFrames, QObject* parent)
    : QObject(parent)
    , m_maximumQueuedFrames(std::max(1, maximumQueuedFrames))
{
    // One thread makes the pool a serial queue: frames and the finish run in the order they came.
    m_queue.setMaxThreadCount(1);
    m_queue.setObjectName(QStringLiteral("Glimplet.GIF.frames"));
}

GIFSampleSink::~GIFSampleSink()
{
    m_queue.waitForDone();
}

void GIFSampleSink::streamDidOutput(ScreenFrame frame, ScreenOutputType type)
{
    if (type != ScreenOutputType::screen || frame.status != ScreenFrame::Status::complete
        || frame.image.isNull())
        return;
    if (m_queuedFrames.fetch_add(1) >= m_maximumQueuedFrames) {
        m_queuedFrames.fetch_sub(1);
        return;
    }
    m_queue.start([this, frame = std::move(frame)] {
        process(frame);
        m_queuedFrames.fetch_sub(1);
    });
}

void GIFSampleSink::streamDidStop(const ScreenError& error)
{
    report(CaptureError::failed(error.message));
}

void GIFSampleSink::report(const CaptureError& error)
{
    // Queued to this object: the handler runs on its thread, and never once the sink is gone.
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            if (m_onError)
                m_onError(error);
        },
        Qt::QueuedConnection);
}

void GIFSampleSink::process(const ScreenFrame& frame)
{
    Recording& recording = *m_recording;
    if (recording.failure)
        return;

    auto fail = [&](const CaptureError& error) {
        recording.failure = error;
        report(error);
    };

    QImage image = frame.image;
    if (image.depth() != 32) {
        image = image.convertToFormat(QImage::Format_RGB32);
        if (image.isNull())
            return fail(CaptureError::imageEncodingFailed());
    }
    const int width = image.width();
    const int height = image.height();
    const qsizetype rowBytes = qsizetype(width) * 4;
    QByteArray packed(rowBytes * height, Qt::Uninitialized);
    if (packed.size() != rowBytes * height || !image.constBits())
        return fail(CaptureError::imageEncodingFailed());
    if (image.bytesPerLine() == rowBytes) {
        std::memcpy(packed.data(), image.constBits(), size_t(packed.size()));
    } else {
        for (int y = 0; y < height; ++y)
            std::memcpy(packed.data() + y * rowBytes, image.constScanLine(y), size_t(rowBytes));
    }

    if (!recording.encoder) {
        auto encoder = QuickGIFEncoder::create(width, height);
        if (!encoder)
            return fail(encoder.error());
        recording.encoder = std::move(*encoder);
    }
    if (auto appended = recording.encoder->append(packed, frame.presentationTime); !appended)
        fail(appended.error());
}

QCoro::Task<std::expected<GIFSampleSink::Finished, CaptureError>> GIFSampleSink::finish(
    double time, QString destination)
{
    // Only copies are used after the await; the future is made in a statement of its own because g++ 12
    // destroys temporaries inside a co_await expression twice.
    auto recording = m_recording;
    auto step = QtConcurrent::run(
        &m_queue, [recording, time, destination]() -> std::expected<Finished, CaptureError> {
            std::expected<Finished, CaptureError> result;
            if (recording->failure)
                result = std::unexpected(*recording->failure);
            else if (!recording->encoder)
                result = std::unexpected(
                    CaptureError::failed(QStringLiteral("No screen frames arrived. Try recording again.")));
            else
                result = recording->encoder->finish(time, destination);
            // Releasing the encoder removes its temporary file unless it was moved into place.
            recording->encoder.reset();
            return result;
        });
    auto result = co_await step;
    co_return result;
}

} // namespace glimplet
