// Repeated-capture sessions of CaptureService: the target is chosen once, then every press of the panel's
// "Take screenshot" takes one more shot of it, until "Done".

#include "capture/encoding/CaptureFile.h"
#include "capture/service/CaptureService.h"
#include "core/AppSettings.h"
#include "platform/geometry/Flip.h"
#include "platform/x11/DisplayLocator.h"

#include <QDir>
#include <QPointer>
#include <algorithm>

namespace glimplet {

void CaptureService::startRepeatedCapture(CaptureMode mode, const CaptureCompletion& completion)
{
    switch (mode) {
    case CaptureMode::area:
        selectArea([this, completion](std::weak_ptr<AreaSelectionController> selector,
                       AreaSelectionController::Result result) {
            if (m_areaSelector && m_areaSelector == selector.lock())
                m_areaSelector.reset();
            if (!result) {
                completion(std::unexpected(result.error()));
                return;
            }
            beginRepeatedSession(RepeatedCaptureTarget::area(*result), completion);
        });
        break;
    case CaptureMode::window:
        if (m_windowSelector) {
            completion(std::unexpected(
                CaptureError::failed(QStringLiteral("Another capture is already in progress."))));
            return;
        }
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

QCoro::Task<> CaptureService::startRepeatedFullScreen(
    std::optional<QUuid> expected, CaptureCompletion completion)
{
    QPointer self(this);
    // The display is chosen once; every shot of the session takes it again.
    const auto chosen = co_await chooseFullScreenDisplay(expected, completion);
    if (self && chosen)
        beginRepeatedSession(RepeatedCaptureTarget::display(*chosen), completion);
}

void CaptureService::beginRepeatedSession(
    const RepeatedCaptureTarget& target, const CaptureCompletion& completion)
{
    const std::vector<ShareableDisplay> displays = m_environment.displays.displays();
    const auto displayWithID = [&](quint32 id) -> const ShareableDisplay* {
        const auto found = std::find_if(
            displays.begin(), displays.end(), [&](const auto& d) { return d.displayID == id; });
        return found == displays.end() ? nullptr : &*found;
    };

    quint32 displayID = 0;
    std::optional<QRectF> region;
    if (const auto* area = std::get_if<AreaSelection>(&target.kind)) {
        displayID = area->displayID;
        region = area->sourceRect;
    } else if (const auto* window = std::get_if<RepeatedCaptureTarget::Window>(&target.kind)) {
        // The panel goes where the user is looking: the display under the pointer, else the main one.
        const QPointF pointer = m_environment.displays.pointerLocation();
        const auto underPointer = std::find_if(displays.begin(), displays.end(),
            [&](const auto& d) { return Flip::pointerInRect(pointer, d.frame, true); });
        if (underPointer != displays.end()) {
            displayID = underPointer->displayID;
        } else {
            const auto main
                = std::find_if(displays.begin(), displays.end(), [](const auto& d) { return d.isMain; });
            displayID = main != displays.end() ? main->displayID : 0;
        }
        if (const ShareableDisplay* display = displayWithID(displayID))
            region = window->frame.translated(-display->frame.topLeft());
    } else {
        displayID = std::get<RepeatedCaptureTarget::Display>(target.kind).displayID;
    }

    const ShareableDisplay* display = displayWithID(displayID);
    if (!display) {
        completion(std::unexpected(
            CaptureError::failed(QStringLiteral("The selected display is no longer connected."))));
        return;
    }

    const QUuid sessionID = QUuid::createUuid();
    m_repeatedSessionID = sessionID;
    auto controls = overlays().makeRepeatedControls(std::make_shared<RepeatedCaptureModel>());
    m_repeatedControls = controls;
    QPointer self(this);
    controls->show(
        *display, region,
        [self, target, sessionID, completion] {
            if (self)
                self->takeRepeatedShot(target, sessionID, completion);
        },
        [self, sessionID, completion] {
            if (self)
                self->endRepeatedSession(sessionID, completion);
        });
}

void CaptureService::takeRepeatedShot(
    const RepeatedCaptureTarget& target, QUuid sessionID, const CaptureCompletion& completion)
{
    if (!isCurrentSession(sessionID) || !m_repeatedControls)
        return;
    m_repeatedControls->model().setBusy(true);
    QPointer self(this);
    runAfterOptionalCountdown(
        [self, sessionID](CaptureResult failure) {
            if (self)
                self->reportRepeatedShotFailure(sessionID, failure);
        },
        [self, target, sessionID, completion] {
            if (self)
                self->captureRepeatedShot(target, sessionID, completion);
        });
}

void CaptureService::captureRepeatedShot(
    const RepeatedCaptureTarget& target, QUuid sessionID, const CaptureCompletion& completion)
{
    if (!isCurrentSession(sessionID))
        return;
    const QString destination = QDir(capturesDirectory()).filePath(repeatedCaptureFileName(now()));
    // The session's panel stays on screen, so the program's own windows are left out of its shots.
    takeShot(target, true, QStringLiteral("The selected display is no longer connected."), destination,
        [self = QPointer(this), sessionID, completion](CaptureResult result) {
            if (self)
                self->handleRepeatedShotResult(sessionID, std::move(result), completion);
        });
}

void CaptureService::handleRepeatedShotResult(
    QUuid sessionID, CaptureResult result, const CaptureCompletion& completion)
{
    // A shot of an ended or replaced session is dropped; its file stays in the captures folder.
    if (!isCurrentSession(sessionID))
        return;
    if (!result) {
        reportRepeatedShotFailure(sessionID, result);
        return;
    }
    if (m_repeatedControls)
        m_repeatedControls->add(*result);
    completion(std::move(result));
}

void CaptureService::reportRepeatedShotFailure(QUuid sessionID, const CaptureResult& result)
{
    if (!isCurrentSession(sessionID) || result || !m_repeatedControls)
        return;
    RepeatedCaptureModel& model = m_repeatedControls->model();
    model.setBusy(false);
    model.setError(result.error().message());
}

void CaptureService::endRepeatedSession(QUuid sessionID, const CaptureCompletion& completion)
{
    if (!isCurrentSession(sessionID))
        return;
    m_repeatedSessionID.reset();
    if (auto controls = std::exchange(m_repeatedControls, nullptr))
        controls->close();
    completion(std::unexpected(CaptureError::cancelled()));
}

} // namespace glimplet
