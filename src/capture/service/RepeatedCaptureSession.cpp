/*
 * Runs a session's shot cycle. show() hands the panel two callbacks that hold the session only
 * weakly. takeShot() marks the model busy and chains the countdown step into the shoot step, and
 * shotTaken() or reportFailure() puts the outcome on the panel. Once the service drops the
 * session, every pending callback finds nothing to lock and stops.
 */
#include "capture/service/RepeatedCaptureSession.h"

#include "capture/service/RepeatedCaptureControls.h"

#include <utility>

namespace glimplet {

RepeatedCaptureSession::RepeatedCaptureSession(RepeatedCaptureTarget target,
    std::shared_ptr<RepeatedCaptureControls> controls, CaptureCompletion completion, Steps steps)
    : m_target(std::move(target))
    , m_controls(std::move(controls))
    , m_completion(std::move(completion))
    , m_steps(std::move(steps))
{ }

void RepeatedCaptureSession::show(const ShareableDisplay& display, std::optional<QRectF> region)
{
    const std::weak_ptr<RepeatedCaptureSession> weak = weak_from_this();
    m_controls->show(
        display, region,
        [weak] {
            if (const auto session = weak.lock())
                session->takeShot();
        },
        [weak] {
            if (const auto session = weak.lock())
                session->end();
        });
}

void RepeatedCaptureSession::close()
{
    if (auto controls = std::exchange(m_controls, nullptr))
        controls->close();
}

void RepeatedCaptureSession::takeShot()
{
    // After close() the controls are gone, so presses and later shots are ignored.
    if (!m_controls)
        return;
    m_controls->model().setBusy(true);
    const std::weak_ptr<RepeatedCaptureSession> weak = weak_from_this();
    m_steps.afterCountdown(
        [weak](CaptureResult failure) {
            if (const auto session = weak.lock())
                session->reportFailure(failure);
        },
        [weak] {
            const auto session = weak.lock();
            if (!session)
                return;
            session->m_steps.shoot(session->m_target, [weak](CaptureResult result) {
                // A shot of an ended or replaced session is dropped; its file stays in the captures folder.
                if (const auto session = weak.lock())
                    session->shotTaken(std::move(result));
            });
        });
}

void RepeatedCaptureSession::shotTaken(CaptureResult result)
{
    if (!result) {
        // A failed shot goes to the panel through reportFailure and is not passed to `completion`
        // here.
        reportFailure(result);
        return;
    }
    if (m_controls)
        m_controls->add(*result);
    // A successful shot is listed on the panel and then reported, and the session stays open for
    // more shots.
    m_completion(std::move(result));
}

void RepeatedCaptureSession::reportFailure(const CaptureResult& result)
{
    // A successful result or a missing panel leaves nothing to show; otherwise busy is cleared and
    // the error message is displayed.
    if (result || !m_controls)
        return;
    RepeatedCaptureModel& model = m_controls->model();
    model.setBusy(false);
    model.setError(result.error().message());
}

void RepeatedCaptureSession::end()
{
    // Held: the service lets go of the session here.
    const auto self = shared_from_this();
    const CaptureCompletion completion = m_completion;
    // The order matters: the service lets go first, then the panel closes, and the cancellation is
    // reported last, exactly once per Done.
    m_steps.ended();
    close();
    completion(std::unexpected(CaptureError::cancelled()));
}

} // namespace glimplet
