// Repeated-capture sessions of CaptureService: the target is chosen once here, then the session
// (RepeatedCaptureSession) takes one more shot of it at every press of the panel's "Take screenshot", until
// "Done".

#include "capture/encoding/CaptureFile.h"
#include "capture/service/CaptureService.h"
#include "core/AppSettings.h"
#include "platform/geometry/Flip.h"
#include "platform/x11/DisplayLocator.h"

#include <QDir>
#include <QPointer>
#include <algorithm>

namespace glimplet {

// Each mode picks the target once and then calls beginRepeatedSession, or sends one failure to
// `completion` with no session started.
void CaptureService::startRepeatedCapture(CaptureMode mode, const CaptureCompletion& completion)
{
    switch (mode) {
    case CaptureMode::area:
        selectArea([this, completion](std::weak_ptr<AreaSelectionController> selector,
                       AreaSelectionController::Result result) {
            // The slot is cleared only if it still holds this same selector, so a selector started
            // later keeps its slot.
            CaptureOverlaySlots::clearIfSame(m_slots.areaSelector, selector);
            // A failed or cancelled area selection goes to `completion` unchanged and starts no
            // session.
            if (!result) {
                completion(std::unexpected(result.error()));
                return;
            }
            beginRepeatedSession(RepeatedCaptureTarget::area(*result), completion);
        });
        break;
    case CaptureMode::window:
        // A window selector still in its slot means a window pick is already running, so this
        // request fails at once instead of replacing it.
        if (m_slots.windowSelector) {
            completion(std::unexpected(
                CaptureError::failed(QStringLiteral("Another capture is already in progress."))));
            return;
        }
        // The pick may arrive after the service is destroyed; the QPointer then turns the callback
        // into a no-op, and `completion` is not called from here.
        chooseWindow([self = QPointer(this), completion](WindowSelectionController::Result pick) {
            if (!self)
                return;
            if (!pick) {
                completion(std::unexpected(pick.error()));
                return;
            }
            self->beginRepeatedSession(
                RepeatedCaptureTarget::window(pick->windowID, pick->frame), completion);
        });
        break;
    case CaptureMode::fullScreen:
        startRepeatedFullScreen(m_activeCaptureID, completion);
        break;
    case CaptureMode::scrolling:
    case CaptureMode::gif:
        break;
    }
}

// The service is guarded by a QPointer because it may be destroyed while the display choice is
// awaited.
QCoro::Task<> CaptureService::startRepeatedFullScreen(
    std::optional<QUuid> expected, CaptureCompletion completion)
{
    QPointer self(this);
    // The display is chosen once; every shot of the session takes it again.
    const auto chosen = co_await chooseFullScreenDisplay(expected, completion);
    // A session starts only if the service still exists and a display was chosen; an empty choice
    // starts nothing here.
    if (self && chosen)
        beginRepeatedSession(RepeatedCaptureTarget::display(chosen->displayID), completion);
}

// Works out which display the panel goes on and which region it sits beside, then builds the
// session with steps bound to this service and shows it. The display list is read once, at the
// start of this call.
void CaptureService::beginRepeatedSession(
    const RepeatedCaptureTarget& target, const CaptureCompletion& completion)
{
    const std::vector<ShareableDisplay> displays = m_environment.displays.displays();
    // The pointer returned points into the local `displays` vector, so it is valid only during
    // this call.
    const auto displayWithID = [&](quint32 id) -> const ShareableDisplay* {
        const auto found = std::find_if(
            displays.begin(), displays.end(), [&](const auto& d) { return d.displayID == id; });
        return found == displays.end() ? nullptr : &*found;
    };

    quint32 displayID = 0;
    std::optional<QRectF> region;
    // For an area target, the panel goes on the selection's display, beside the selected
    // rectangle, which is already in that display's points.
    if (const auto* area = std::get_if<AreaSelection>(&target.kind)) {
        displayID = area->displayID;
        region = area->sourceRect;
    } else if (const auto* window = std::get_if<RepeatedCaptureTarget::Window>(&target.kind)) {
        // The panel goes where the user is looking: the display under the pointer, else the main one.
        const QPointF pointer = m_environment.displays.pointerLocation();
        const auto underPointer = std::find_if(displays.begin(), displays.end(),
            [&](const auto& d) { return Flip::pointerInRect(pointer, d.frame, true); });
        // The pointer's display wins; if the pointer is on no display, the main one is used. With
        // no main display either, ID 0 is kept and the lookup below decides.
        if (underPointer != displays.end()) {
            displayID = underPointer->displayID;
        } else {
            const auto main
                = std::find_if(displays.begin(), displays.end(), [](const auto& d) { return d.isMain; });
            displayID = main != displays.end() ? main->displayID : 0;
        }
        // The window frame is global, and the panel needs display-local points. For example, a
        // frame at (2100, 300) on a display whose frame starts at (1920, 0) becomes (180, 300). If
        // that display is not found, `region` stays empty and the panel goes near the pointer.
        if (const ShareableDisplay* display = displayWithID(displayID))
            region = window->frame.translated(-display->frame.topLeft());
    } else {
        // A display target has no region, so the panel is placed near the pointer.
        displayID = std::get<RepeatedCaptureTarget::Display>(target.kind).displayID;
    }

    // If the target's display has gone, `completion` gets a single failure and no session is
    // created.
    const ShareableDisplay* display = displayWithID(displayID);
    if (!display) {
        completion(std::unexpected(
            CaptureError::failed(QStringLiteral("The selected display is no longer connected."))));
        return;
    }

    // The steps live inside the session, which may outlive the service; the QPointer makes each
    // step do nothing once the service is gone.
    QPointer self(this);
    RepeatedCaptureSession::Steps steps;
    steps.afterCountdown = [self](CaptureCompletion failure, std::function<void()> next) {
        if (self)
            self->runAfterOptionalCountdown(failure, std::move(next));
    };
    // The file name comes from now() when the shot is taken, not when the session starts, so each
    // shot gets its own file.
    steps.shoot = [self](const RepeatedCaptureTarget& shot, CaptureCompletion done) {
        if (!self)
            return;
        const QString destination
            = QDir(self->capturesDirectory()).filePath(repeatedCaptureFileName(self->now()));
        // The session's panel stays on screen, so the program's own windows are left out of its shots.
        self->takeShot(shot, true, QStringLiteral("The selected display is no longer connected."),
            destination, std::move(done));
    };
    // Only the service's reference is dropped here; RepeatedCaptureSession::end holds its own
    // shared_ptr, so the session survives this reset.
    steps.ended = [self] {
        if (self)
            self->m_repeatedSession.reset();
    };
    // Assigning replaces any session already held. The session is created through make_shared, so
    // the weak_from_this calls inside show() have an owner to refer to.
    m_repeatedSession = std::make_shared<RepeatedCaptureSession>(target,
        overlays().makeRepeatedControls(std::make_shared<RepeatedCaptureModel>()), completion,
        std::move(steps));
    m_repeatedSession->show(*display, region);
}

// Empty when no repeated session is open.
std::optional<QUuid> CaptureService::repeatedSessionID() const
{
    if (!m_repeatedSession)
        return std::nullopt;
    return m_repeatedSession->id();
}

} // namespace glimplet
