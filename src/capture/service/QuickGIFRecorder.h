#pragma once

#include "capture/service/AreaSelection.h"
#include "capture/service/CaptureResult.h"

#include <QString>

namespace glimplet {

// A quick-GIF recording of one area. It reports the written GIF or the failure through its completion,
// exactly once (deliver() sees to that), when the user stops it or its time limit runs out.
class QuickGIFRecorder {
public:
    QuickGIFRecorder(QString destination, CaptureCompletion completion)
        : m_destination(std::move(destination))
        , m_completion(std::move(completion))
    { }
    QuickGIFRecorder(const QuickGIFRecorder&) = delete;
    QuickGIFRecorder& operator=(const QuickGIFRecorder&) = delete;
    virtual ~QuickGIFRecorder() = default;

    QString destination() const { return m_destination; }

    // Starts recording `selection` of its display into the destination.
    virtual void start(AreaSelection selection, bool hideDesktopIcons) = 0;
    // Ends the recording and finishes the file; before the recording has really started it only marks it
    // to stop as soon as it starts. The outcome goes through the completion.
    virtual void stop() = 0;

protected:
    // Hands the result to the completion the first time; later calls do nothing. The completion may drop
    // the last reference to this recorder.
    void deliver(CaptureResult result);

private:
    QString m_destination;
    CaptureCompletion m_completion;
};

} // namespace glimplet
