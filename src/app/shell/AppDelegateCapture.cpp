/*
 * Runs a capture request from the tray or a shortcut: capture() switches the tray icon, waits
 * captureDelay, then beginCapture hands the mode to the capture service, and finishCapture handles
 * each result the service reports. One LastItemCell is shared by every result of a request. In a
 * repeated session each shot records itself there, so the cancel that ends the session can show
 * the newest shot on the shelf.
 */
#include "app/shell/AppDelegate.h"

#include "platform/async/Timer.h"
#include "platform/workspace/Workspace.h"

namespace glimplet {

namespace {
    const QString restingToolTip = QStringLiteral("Glimplet");
    const QString recordingToolTip = QStringLiteral("Quick GIF · Click to stop recording");
}

void AppDelegate::capture(CaptureMode mode)
{
    CaptureService& service = m_state->captureService();
    // While a Quick GIF recording runs, a GIF request stops it and any other mode only beeps;
    // nothing new starts.
    if (QuickGIFRecorder* recorder = service.gifRecorder()) {
        if (mode == CaptureMode::gif)
            recorder->stop();
        else
            m_services.workspace.beep();
        return;
    }

    closeStatusPopover();
    if (mode == CaptureMode::gif && m_shelfController)
        m_shelfController->dismiss();
    if (m_statusItem) {
        m_statusItem->setImage(menuBarIcon(true));
        if (mode == CaptureMode::gif)
            m_statusItem->setToolTip(recordingToolTip);
    }
    // Whether the request repeats is decided once, here, from the setting and the mode.
    const bool repeated = m_settings->repeatCaptureEnabled() && supportsRepeatedCapture(mode);
    auto cell = std::make_shared<LastItemCell>();
    // The request starts captureDelay (160 ms) after the popover was closed above; the weak
    // pointer skips it if the delegate is gone by then.
    m_services.timer.schedule(captureDelay, this, [self = weak(), mode, repeated, cell] {
        if (self)
            self->beginCapture(mode, repeated, cell);
    });
}

void AppDelegate::beginCapture(CaptureMode mode, bool repeated, std::shared_ptr<LastItemCell> cell)
{
    m_state->captureService().capture(mode, [self = weak(), repeated, cell](CaptureResult result) {
        if (self)
            self->finishCapture(std::move(result), repeated, cell);
    });
}

void AppDelegate::finishCapture(CaptureResult result, bool repeated, const std::shared_ptr<LastItemCell>& cell)
{
    // The setting may have changed between the request and the engine's start, so a success is a session's
    // shot only while the engine really runs a session; otherwise the icon would stay "capturing" and the
    // shelf would never show.
    const std::optional<QUuid> sessionID = m_state->captureService().repeatedSessionID();
    const bool sessionShot = result.has_value() && repeated && sessionID.has_value();

    if (m_statusItem) {
        // During a live session the busy icon stays up and only the tool tip goes back.
        if (!sessionShot)
            m_statusItem->setImage(menuBarIcon(false));
        m_statusItem->setToolTip(restingToolTip);
    }

    if (!result) {
        const CaptureError& error = result.error();
        switch (error.kind()) {
        case CaptureError::Kind::screenRecordingPermissionDenied:
            showScreenRecordingSetup();
            return;
        case CaptureError::Kind::cancelled:
            // A cancel that ends a session with at least one shot shows the newest shot and its
            // stack's pages on the shelf. A cancel with no shot shows nothing.
            if (cell->item && m_shelfController) {
                QList<QUrl> stackURLs;
                for (const CaptureItem& page : m_state->stackItems(*cell->item))
                    stackURLs.append(page.url);
                m_shelfController->show(*cell->item, stackURLs, false);
            }
            return;
        default:
            showAlert(error.message());
            return;
        }
    }

    const CaptureItem item = m_state->addCapture(*result, sessionShot ? sessionID : std::nullopt);
    // Session shots are kept quietly in the cell, with no shelf, until the session ends.
    if (sessionShot) {
        cell->item = item;
        return;
    }
    if (m_shelfController)
        m_shelfController->show(item, {}, false);
}

} // namespace glimplet
