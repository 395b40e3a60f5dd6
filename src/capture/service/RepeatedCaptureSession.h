#pragma once

#include "capture/service/CaptureResult.h"
#include "capture/service/RepeatedCaptureTarget.h"
#include "platform/x11/ShareableContent.h"

#include <QRectF>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace glimplet {

class RepeatedCaptureControls;

// One repeated-capture session: the target, chosen once, and the panel whose "Take screenshot" takes one
// more shot of it until "Done". Every shot is reported through the session's completion, each failure also
// on the panel (the session stays open); "Done" ends it with one cancellation. What a shot needs of the
// capture service comes in as steps. The service owns the session and drops it to end it silently; the
// panel's buttons and a shot still on its way then reach nothing.
class RepeatedCaptureSession : public std::enable_shared_from_this<RepeatedCaptureSession> {
public:
    struct Steps {
        // Runs `next` after the capture countdown when the timer is on (at once otherwise), or reports why
        // it did not run to `failure`.
        std::function<void(CaptureCompletion failure, std::function<void()> next)> afterCountdown;
        // Takes one picture of the target into a new file of the captures folder and reports it.
        std::function<void(const RepeatedCaptureTarget& target, CaptureCompletion done)> shoot;
        // "Done" was pressed: the service forgets the session; the panel closes and the completion hears
        // of the cancellation right after.
        std::function<void()> ended;
    };

    RepeatedCaptureSession(RepeatedCaptureTarget target, std::shared_ptr<RepeatedCaptureControls> controls,
        CaptureCompletion completion, Steps steps);
    RepeatedCaptureSession(const RepeatedCaptureSession&) = delete;
    RepeatedCaptureSession& operator=(const RepeatedCaptureSession&) = delete;

    QUuid id() const { return m_id; }
    const RepeatedCaptureTarget& target() const { return m_target; }

    // Shows the panel on `display` beside `region` (that display's points), or near the pointer.
    void show(const ShareableDisplay& display, std::optional<QRectF> region);
    // Ends the session without a report: closes the panel.
    void close();

private:
    void takeShot();
    void shotTaken(CaptureResult result);
    void reportFailure(const CaptureResult& result);
    void end();

    QUuid m_id = QUuid::createUuid();
    RepeatedCaptureTarget m_target;
    std::shared_ptr<RepeatedCaptureControls> m_controls;
    CaptureCompletion m_completion;
    Steps m_steps;
};

} // namespace glimplet
