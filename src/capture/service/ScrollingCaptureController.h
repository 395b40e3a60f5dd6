#pragma once

#include "capture/service/AreaSelection.h"
#include "capture/service/CaptureResult.h"

#include <QCoroTask>
#include <QString>

namespace glimplet {

// A running scrolling capture: it records the chosen area while the user scrolls, stitches the frames and
// writes one tall PNG. It reports only through its completion, exactly once (deliver() sees to that).
class ScrollingCaptureController {
public:
    ScrollingCaptureController() = default;
    ScrollingCaptureController(const ScrollingCaptureController&) = delete;
    ScrollingCaptureController& operator=(const ScrollingCaptureController&) = delete;
    virtual ~ScrollingCaptureController() = default;

    void setCompletion(CaptureCompletion completion) { m_completion = std::move(completion); }
    // Where the stitched PNG goes; a taken name gets a number, the file actually written is reported.
    void setDestination(const QString& path) { m_destination = path; }
    QString destination() const { return m_destination; }

    // Runs the whole capture (its own panels, frames, stitching and file).
    virtual QCoro::Task<> start(AreaSelection selection, bool hideDesktopIcons) = 0;
    // Stops a running capture, removes what it shows and stages, and reports `cancelled`.
    virtual void cancel() = 0;

protected:
    // Hands the result to the completion the first time; later calls do nothing. The completion may drop
    // the last reference to this controller.
    void deliver(CaptureResult result);

private:
    CaptureCompletion m_completion;
    QString m_destination;
};

} // namespace glimplet
