#include "capture/overlays/scrolling/ScrollingCaptureAccumulator.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace glimplet {

ScrollingCaptureAccumulator::AppendResult ScrollingCaptureAccumulator::Stitch::current() const
{
    return { m_accepted, m_writer ? m_writer->height() : 0, QImage() };
}

std::expected<ScrollingCaptureAccumulator::AppendResult, CaptureError>
ScrollingCaptureAccumulator::Stitch::append(const QImage& frame)
{
    if (m_closed)
        return current();
    std::optional<ScrollingStitcher::PreparedFrame> prepared = ScrollingStitcher::prepare(frame);
    if (!prepared)
        return current();

    int rows = 0;
    if (m_previous) {
        // A skipped screenshot does not replace the last accepted one: the next is compared with that.
        if (frame.size() != m_frameSize)
            return current();
        const std::optional<int> shift
            = ScrollingStitcher::fullResolutionShift(*m_previous, *prepared, frame.height());
        if (!shift)
            return current();
        rows = *shift;
    } else {
        m_frameSize = frame.size();
        m_writer.reset();
        auto writer = ScrollingPNGWriter::create(frame.width(), m_destination);
        if (!writer)
            return std::unexpected(writer.error());
        m_writer = std::move(*writer);
        rows = frame.height();
    }
    if (!m_writer)
        return std::unexpected(CaptureError::imageEncodingFailed());

    // The new rows are the bottom of the screenshot; a view of them is enough, nothing is copied.
    const QImage strip(frame.constScanLine(frame.height() - rows), frame.width(), rows, frame.bytesPerLine(),
        frame.format());
    if (strip.isNull())
        return std::unexpected(CaptureError::imageEncodingFailed());
    if (auto appended = m_writer->append(strip); !appended)
        return std::unexpected(appended.error());

    m_previous = std::move(prepared);
    ++m_accepted;
    m_thumbnail = ScrollingStitcher::thumbnail(m_thumbnail, strip, m_writer->height());
    return AppendResult { m_accepted, m_writer->height(), m_thumbnail };
}

std::expected<QString, CaptureError> ScrollingCaptureAccumulator::Stitch::finish()
{
    if (m_closed || !m_writer)
        return std::unexpected(CaptureError::failed(QStringLiteral("No scrolling frames were captured.")));
    m_closed = true;
    auto finished = m_writer->finish();
    // Releasing the writer removes its staging file when the finish failed.
    m_writer.reset();
    return finished;
}

void ScrollingCaptureAccumulator::Stitch::discard()
{
    m_closed = true;
    m_writer.reset();
    m_previous.reset();
    m_thumbnail = QImage();
}

ScrollingCaptureAccumulator::ScrollingCaptureAccumulator(QString destination)
    : m_stitch(std::make_shared<Stitch>(std::move(destination)))
    , m_worker(std::make_unique<QThreadPool>())
{
    // One thread: the steps run one after another, in the order they were asked for.
    m_worker->setMaxThreadCount(1);
    m_worker->setObjectName(QStringLiteral("Glimplet.scroll"));
}

ScrollingCaptureAccumulator::~ScrollingCaptureAccumulator()
{
    m_worker->waitForDone();
}

// The futures are made in statements of their own: g++ 12 destroys temporaries inside a co_await
// expression twice.
QCoro::Task<std::expected<ScrollingCaptureAccumulator::AppendResult, CaptureError>>
ScrollingCaptureAccumulator::append(QImage frame)
{
    // Only copies are used after the await: this object may be gone by then.
    auto stitch = m_stitch;
    auto step = QtConcurrent::run(
        m_worker.get(), [stitch, frame = std::move(frame)] { return stitch->append(frame); });
    auto result = co_await step;
    co_return result;
}

QCoro::Task<std::expected<QString, CaptureError>> ScrollingCaptureAccumulator::finish()
{
    auto stitch = m_stitch;
    auto step = QtConcurrent::run(m_worker.get(), [stitch] { return stitch->finish(); });
    auto result = co_await step;
    co_return result;
}

QCoro::Task<> ScrollingCaptureAccumulator::discard()
{
    auto stitch = m_stitch;
    auto step = QtConcurrent::run(m_worker.get(), [stitch] { stitch->discard(); });
    co_await step;
}

} // namespace glimplet
