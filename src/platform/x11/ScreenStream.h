#pragma once

#include "platform/x11/ContentFilter.h"
#include "platform/x11/ScreenSource.h"
#include "platform/x11/ScreenStreamOutput.h"

#include <QCoroTask>
#include <QRectF>
#include <expected>
#include <functional>
#include <memory>

namespace glimplet {

// How a screen stream records: which part of the filter's display, at which size and pace.
struct ScreenStreamConfiguration {
    // Points, origin at the display's top-left corner.
    QRectF sourceRect;
    // Every frame is scaled to this many pixels.
    int width = 0;
    int height = 0;
    // Frames come at most this often; an unchanged screen gives idle samples in between.
    double minimumFrameInterval = 1.0 / 15;
    bool showsCursor = true;

    friend bool operator==(const ScreenStreamConfiguration&, const ScreenStreamConfiguration&) = default;
};

// A running recording of part of a display: frames go to its output from a thread of the stream's own,
// stamped with the steady clock in seconds. Used from the main thread; the output must outlive it.
class ScreenStream {
public:
    virtual ~ScreenStream() = default;

    // Starts delivering frames; fails when the display cannot be read.
    virtual QCoro::Task<std::expected<void, ScreenError>> startCapture() = 0;
    // Once it has finished, no sample reaches the output any more.
    virtual QCoro::Task<std::expected<void, ScreenError>> stopCapture() = 0;
};

// Makes the stream of one recording; fails when it cannot be made.
using ScreenStreamFactory = std::function<std::expected<std::unique_ptr<ScreenStream>, ScreenError>(
    const ContentFilter& filter, const ScreenStreamConfiguration& configuration, ScreenStreamOutput& output)>;

} // namespace glimplet
