#pragma once

#include "capture/encoding/CaptureError.h"
#include "capture/encoding/ScrollingPNGWriter.h"
#include "capture/encoding/ScrollingStitcher.h"

#include <QCoroTask>
#include <QImage>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <expected>
#include <memory>
#include <optional>

namespace glimplet {

// Turns the screenshots of one scrolling capture, one at a time, into the tall output image: it measures how
// far the content moved since the last accepted screenshot, writes the rows that scrolled into view and
// redraws the running preview. All of that runs in order on a worker thread of its own; the calls resume
// their caller on the caller's thread with small result values only.
class ScrollingCaptureAccumulator {
public:
    struct AppendResult {
        int accepted = 0; // screenshots that added rows so far
        int height = 0; // height of the stitched image so far
        QImage thumbnail; // the new preview when this screenshot added rows, otherwise null
    };

    // The stitching itself, without the worker thread: one call at a time.
    class Stitch {
    public:
        explicit Stitch(QString destination)
            : m_destination(std::move(destination))
        { }
        std::expected<AppendResult, CaptureError> append(const QImage& frame);
        // Finishes the file; returns where it went (a free numbered name when the destination is taken).
        std::expected<QString, CaptureError> finish();
        void discard();

    private:
        AppendResult current() const;

        QString m_destination;
        std::unique_ptr<ScrollingPNGWriter> m_writer;
        std::optional<ScrollingStitcher::PreparedFrame> m_previous;
        QSize m_frameSize;
        int m_accepted = 0;
        QImage m_thumbnail;
        bool m_closed = false;
    };

    explicit ScrollingCaptureAccumulator(QString destination);
    // Waits for the step in progress; a file that was not finished is removed.
    ~ScrollingCaptureAccumulator();
    ScrollingCaptureAccumulator(const ScrollingCaptureAccumulator&) = delete;
    ScrollingCaptureAccumulator& operator=(const ScrollingCaptureAccumulator&) = delete;

    // Adds the rows of `frame` that scrolled into view. A screenshot of another size, without usable motion
    // or after closing adds nothing and is no error. After an error the caller ends the capture.
    QCoro::Task<std::expected<AppendResult, CaptureError>> append(QImage frame);
    // Closes the accumulator and finishes the PNG; returns the path written.
    QCoro::Task<std::expected<QString, CaptureError>> finish();
    // Closes the accumulator and drops everything, the partial file included.
    QCoro::Task<> discard();

private:
    std::shared_ptr<Stitch> m_stitch;
    std::unique_ptr<QThreadPool> m_worker;
};

} // namespace glimplet
