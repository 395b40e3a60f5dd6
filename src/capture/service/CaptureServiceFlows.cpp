// The capture flows of CaptureService: the entry of a request, the delivery rule, cancelling, and the area,
// scrolling, quick-GIF, window and full-screen flows. Repeated-capture sessions are in
// CaptureServiceSessions.cpp.

#include "analytics/UsageRecorder.h"
#include "capture/encoding/CaptureFile.h"
#include "capture/service/CaptureService.h"
#include "capture/service/WindowCandidates.h"
#include "core/AppSettings.h"
#include "platform/async/Clock.h"
#include "platform/async/Timer.h"
#include "platform/x11/DisplayLocator.h"
#include "platform/x11/ScreenAccess.h"
#include "platform/x11/ScreenSource.h"

#include <QDir>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace glimplet {

using namespace std::chrono_literals;

struct CaptureService::CaptureRequest {
    QUuid id;
    CaptureMode mode;
    bool timerEnabled = false;
    bool multishot = false;
    CaptureCompletion completion;
};

namespace {

// How long the windows that our overlay uncovered get to repaint before a picture is taken.
constexpr std::chrono::milliseconds kUncoveredPause { 150 };

// Shown by beginAreaSelector for plain area captures, and for any other caller of selectArea.
const QString kAreaInstruction = QStringLiteral("Drag to capture an area  •  Esc to cancel");
const QString kScrollingInstruction
    = QStringLiteral("Drag around the content you want to scroll  •  Esc to cancel");
// Only used here to build the quick-GIF instruction text, which reads "Up to 70 seconds".
constexpr int kQuickGIFSecondsLimit = 70;

// "Quick GIF " and the first 8 characters of a new UUID: two recordings never share a name.
QString quickGIFFileName()
{
    return QStringLiteral("Quick GIF ") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper()
        + QStringLiteral(".gif");
}

// A screen error reaches the user with its own words.
CaptureError fromScreenError(const ScreenError& error)
{
    return CaptureError::failed(error.message);
}

// A value counts as completed, a cancelled error as cancelled, and every other error kind as
// failed.
UsageCaptureResult usageResultOf(const CaptureResult& result)
{
    if (result)
        return UsageCaptureResult::completed;
    return result.error().kind() == CaptureError::Kind::cancelled ? UsageCaptureResult::cancelled
                                                                  : UsageCaptureResult::failed;
}

// Rejects empty rectangles (QRectF treats a width or height of zero or less as empty) and any with
// NaN or infinite parts, so the preview scale in chooseDisplay never divides by zero or works from
// a non-finite size.
bool isUsableBounds(const QRectF& r)
{
    return !r.isEmpty() && std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

} // namespace

// ---- Environment ----

QDateTime CaptureService::now() const
{
    // capture names each file from this, so the name follows whatever clock the environment
    // supplies.
    return m_environment.clock.wallNow();
}

void CaptureService::recordUsage(const UsageEvent& event) const
{
    m_environment.analytics.record(event);
}

// ---- Entry ----

void CaptureService::capture(CaptureMode mode, CaptureCompletion completion)
{
    // The refusal calls the raw completion, so it records no usage event and leaves the active
    // request and every slot untouched.
    if (m_slots.gifRecorder) {
        completion(std::unexpected(CaptureError::failed(QStringLiteral("Stop the GIF recording first."))));
        return;
    }
    // Clears the active ID, cancels the slots and closes a repeated session, so callbacks of the
    // previous request meet a different ID and deliver nothing.
    cancelPendingCapture();

    // The new ID must be active before any flow starts, because every asynchronous step compares
    // against it.
    const QUuid requestID = QUuid::createUuid();
    m_activeCaptureID = requestID;
    const bool timerEnabled = m_settings.captureTimerEnabled();
    // Repeat is used only when the setting is on and the mode supports it; otherwise the one-shot
    // dispatch below runs.
    const bool multishot = m_settings.repeatCaptureEnabled() && supportsRepeatedCapture(mode);
    // The started event carries the same timer and multishot flags that the final event later
    // reads back from the request.
    recordUsage(UsageEvent::capture(mode, UsageCaptureResult::started, timerEnabled, multishot));

    // Shared and const so the plain and repeated callbacks, and every copy of them held by
    // overlays, refer to one request.
    auto request = std::make_shared<const CaptureRequest>(
        CaptureRequest { requestID, mode, timerEnabled, multishot, std::move(completion) });
    const CaptureCompletion deliver = deliveryCallback(request, false);

    ScreenAccess& access = m_environment.access;
    // request() is tried only when preflight() fails; a refusal goes through deliver, so it clears
    // the active ID and records its outcome like any other result.
    if (!access.preflight() && !access.request()) {
        deliver(std::unexpected(CaptureError::screenRecordingPermissionDenied()));
        return;
    }

    // Made before the mode is dispatched, so a folder error ends every mode, repeated or not, with
    // launchFailed.
    const auto folder = makeCapturesDirectory();
    if (!folder) {
        deliver(std::unexpected(CaptureError::launchFailed(folder.error().message)));
        return;
    }

    // The repeated callback keeps the request active after each successful shot, so one session
    // can deliver many results.
    if (multishot) {
        startRepeatedCapture(mode, deliveryCallback(request, true));
        return;
    }

    // One file name from now() serves the one-shot modes; the quick-GIF branch ignores it.
    const QString destination = QDir(*folder).filePath(captureFileName(now()));
    switch (mode) {
    case CaptureMode::area:
        startAreaCapture(destination, deliver);
        break;
    case CaptureMode::window:
        startWindowCapture(destination, deliver);
        break;
    case CaptureMode::fullScreen:
        startFullScreenCapture(destination, deliver);
        break;
    case CaptureMode::scrolling:
        startScrollingSelection(destination, deliver);
        break;
    case CaptureMode::gif:
        // The recording names its own file.
        startQuickGIFSelection(deliver);
        break;
    }
}

// ---- Delivery ----

CaptureCompletion CaptureService::deliveryCallback(
    std::shared_ptr<const CaptureRequest> request, bool repeated)
{
    // The QPointer lets a completion that fires after the service is destroyed be dropped without
    // touching it.
    return [self = QPointer(this), request = std::move(request), repeated](CaptureResult result) {
        if (!self)
            return;
        // Held here: the completion may drop every other copy of this callback while it runs.
        const auto held = request;
        if (repeated)
            self->deliverRepeatedResult(*held, std::move(result));
        else
            self->deliverResult(*held, std::move(result));
    };
}

// At most one delivery per request: the first matching result clears the active ID, so later
// duplicates and results of a request replaced by a newer capture fail this check.
void CaptureService::deliverResult(const CaptureRequest& request, CaptureResult result)
{
    if (m_activeCaptureID != request.id)
        return;
    m_activeCaptureID.reset();
    recordUsage(
        UsageEvent::capture(request.mode, usageResultOf(result), request.timerEnabled, request.multishot));
    request.completion(std::move(result));
}

// Unlike deliverResult, a success leaves the request active so the session can deliver again; the
// first failure or cancel ends it.
void CaptureService::deliverRepeatedResult(const CaptureRequest& request, CaptureResult result)
{
    if (m_activeCaptureID != request.id)
        return;
    if (!result)
        m_activeCaptureID.reset();
    recordUsage(
        UsageEvent::capture(request.mode, usageResultOf(result), request.timerEnabled, request.multishot));
    request.completion(std::move(result));
}

// ---- Cancelling ----

void CaptureService::cancelPendingCapture()
{
    // Cleared first, so any result that reaches deliverResult after this point fails the ID check.
    m_activeCaptureID.reset();
    m_slots.cancelAll();
    // std::exchange empties the member before close() runs, so anything close() triggers in this
    // service sees no session.
    if (auto session = std::exchange(m_repeatedSession, nullptr))
        session->close();
}

// ---- Area selection, shared by area, scrolling, quick-GIF and repeated-area captures ----

CaptureOverlayFactory& CaptureService::overlays() const
{
    return m_overlays;
}

// The selector is stored in its slot before begin, and the handler receives a weak pointer so it
// can clear the slot without keeping the selector alive; the handler is skipped once the service
// is gone.
void CaptureService::beginAreaSelector(const QString& instruction, bool allowExactSize, bool allowPrecision,
    bool startsRecording, AreaHandler handler)
{
    auto selector = overlays().makeAreaSelector();
    m_slots.areaSelector = selector;
    selector->begin(instruction, allowExactSize, allowPrecision, m_settings.confirmPrecisionSelection(),
        startsRecording,
        [self = QPointer(this), weak = std::weak_ptr(selector), handler = std::move(handler)](
            AreaSelectionController::Result result) {
            if (self)
                handler(weak, std::move(result));
        });
}

void CaptureService::selectArea(AreaHandler handler)
{
    // Plain area selection allows an exact size and precision and does not start a recording.
    beginAreaSelector(kAreaInstruction, true, true, false, std::move(handler));
}

void CaptureService::startAreaCapture(const QString& destination, const CaptureCompletion& completion)
{
    // The lambda captures this without a guard because beginAreaSelector calls it only while the
    // service still exists.
    selectArea([this, destination, completion](
                   std::weak_ptr<AreaSelectionController> selector, AreaSelectionController::Result result) {
        captureSelectedArea(
            selector, std::move(result), destination, completion, &CaptureService::captureRegion);
    });
}

void CaptureService::startScrollingSelection(const QString& destination, const CaptureCompletion& completion)
{
    // Scrolling selection allows neither exact size nor precision.
    beginAreaSelector(kScrollingInstruction, false, false, false,
        [this, destination, completion](
            std::weak_ptr<AreaSelectionController> selector, AreaSelectionController::Result result) {
            // Countdown::never makes the scrolling controller start after the fixed uncovered
            // pause, even with the capture timer on.
            captureSelectedArea(selector, std::move(result), destination, completion,
                &CaptureService::startScrollingCapture, Countdown::never);
        });
}

void CaptureService::captureSelectedArea(const std::weak_ptr<AreaSelectionController>& selector,
    AreaSelectionController::Result result, const QString& destination, const CaptureCompletion& completion,
    AreaStep next, Countdown countdown)
{
    // The slot is released first, whether the selection succeeded or failed.
    CaptureOverlaySlots::clearIfSame(m_slots.areaSelector, selector);
    // An error from the selector is passed on to the completion unchanged.
    if (!result) {
        completion(std::unexpected(result.error()));
        return;
    }
    // The selection is copied into the deferred step, which checks the service is alive before
    // calling the member function through its pointer.
    runAfterAreaSelection(
        completion, countdown, [self = QPointer(this), selection = *result, destination, completion, next] {
            if (self)
                (self.data()->*next)(selection, destination, completion);
        });
}

void CaptureService::runAfterAreaSelection(
    const CaptureCompletion& failure, Countdown countdown, std::function<void()> next)
{
    // Without a countdown the selector has only just been hidden, and the picture or recording would start
    // before the screen shows what it covered.
    if (countdown == Countdown::whenTimerIsOn && m_settings.captureTimerEnabled())
        runAfterOptionalCountdown(failure, std::move(next));
    else
        runOnceUncovered(kUncoveredPause, std::move(next));
}

// The active ID is captured at the call; the coroutine lambda takes everything as parameters
// instead of captures, because parameters are copied into the coroutine frame while a capturing
// lambda object is a temporary that dies when this call returns.
void CaptureService::runOnceUncovered(std::chrono::milliseconds pause, std::function<void()> step)
{
    // A request that was replaced in the meantime takes no picture: it could only show the next request's
    // overlay.
    [](QPointer<CaptureService> self, std::optional<QUuid> expected, ScreenSource& screens, Timer& timer,
        std::chrono::milliseconds pause, std::function<void()> step) -> QCoro::Task<> {
        // Hidden windows first, then the pause, so the fixed delay counts from the moment hiding
        // is done.
        co_await screens.waitForHiddenWindows();
        co_await sleepFor(timer, pause);
        // When no request was active, expected is empty and the step runs only if none is active
        // at the end either.
        if (self && self->m_activeCaptureID == expected)
            step();
    }(QPointer(this), m_activeCaptureID, m_environment.screens, m_environment.timer, pause, std::move(step));
}

// ---- Countdown ----

void CaptureService::runAfterOptionalCountdown(const CaptureCompletion& failure, std::function<void()> next)
{
    // With the timer off the step runs at once and synchronously; the uncovered pause is the
    // caller's business in that case.
    if (!m_settings.captureTimerEnabled()) {
        next();
        return;
    }
    // Only one countdown at a time: a second caller fails rather than replacing the running one.
    if (m_slots.countdown) {
        failure(std::unexpected(CaptureError::failed(QStringLiteral("A countdown is already running."))));
        return;
    }
    auto countdown = overlays().makeCountdown();
    m_slots.countdown = countdown;
    // The number of seconds is read from the settings each time a countdown starts.
    countdown->start(m_settings.captureTimerSeconds(),
        [self = QPointer(this), weak = std::weak_ptr(countdown), failure, next = std::move(next)](
            CaptureCountdownController::Result result) {
            if (self)
                self->resumeAfterCountdown(weak, result, failure, next);
        });
}

void CaptureService::resumeAfterCountdown(const std::weak_ptr<CaptureCountdownController>& countdown,
    CaptureCountdownController::Result result, const CaptureCompletion& completion,
    std::function<void()> next)
{
    // Cleared whatever the result, so the next countdown is not refused by the check in
    // runAfterOptionalCountdown.
    CaptureOverlaySlots::clearIfSame(m_slots.countdown, countdown);
    // Only cancelled stops the flow; every other result goes on to the step.
    if (result == CaptureCountdownController::Result::cancelled) {
        completion(std::unexpected(CaptureError::cancelled()));
        return;
    }
    // The countdown overlay covered the screen too, so the same pause comes before the step.
    runOnceUncovered(kUncoveredPause, std::move(next));
}

// ---- Region and scrolling ----

QCoro::Task<> CaptureService::captureRegion(
    AreaSelection selection, QString destination, CaptureCompletion completion)
{
    // Own windows are not excluded from an area shot; the message is used only if the area's
    // display has vanished.
    return takeShot(RepeatedCaptureTarget::area(selection), false,
        QStringLiteral("Glimplet could not find the selected display."), destination, completion);
}

// Builds the filter and output size for one shot from a freshly read content list, failing when
// the target's display or window is missing from that list.
std::expected<std::pair<ContentFilter, ScreenshotConfiguration>, CaptureError> CaptureService::planShot(
    const RepeatedCaptureTarget& target, const ShareableContent& content, bool excludeOwnApplication,
    const QString& displayGone) const
{
    ContentFilter filter;
    ScreenshotConfiguration configuration;
    std::optional<QSize> exactSize;
    // An area keeps its source rectangle in points and may carry an exact output size in pixels.
    if (const auto* area = std::get_if<AreaSelection>(&target.kind)) {
        const ShareableDisplay* display = content.display(area->displayID);
        if (!display)
            return std::unexpected(CaptureError::failed(displayGone));
        filter = displayContentFilter(*display, content, excludeOwnApplication);
        configuration.sourceRect = area->sourceRect;
        exactSize = area->outputPixelSize;
    } else if (const auto* window = std::get_if<RepeatedCaptureTarget::Window>(&target.kind)) {
        // Looked up afresh: the window may have moved or changed size since it was picked.
        const ShareableWindow* current = content.window(window->windowID);
        if (!current)
            return std::unexpected(
                CaptureError::failed(QStringLiteral("The selected window is no longer available.")));
        filter = ContentFilter::window(*current, content);
    } else {
        // The remaining alternative is a display target, looked up by its ID just like an area's
        // display.
        const ShareableDisplay* display
            = content.display(std::get<RepeatedCaptureTarget::Display>(target.kind).displayID);
        if (!display)
            return std::unexpected(CaptureError::failed(displayGone));
        filter = displayContentFilter(*display, content, excludeOwnApplication);
    }
    // Areas are sized from their source rectangle, windows and displays from the filter's content
    // rectangle, all in points.
    const QRectF points = configuration.sourceRect.value_or(filter.contentRect);
    // Clamped at 1: a 400-point-wide area asks for scaledPixelLength(400, 2) on a display whose
    // pointPixelScale is 2, and for scaledPixelLength(400, 1) when the scale is 0.5.
    const qreal scale = std::max<qreal>(filter.pointPixelScale, 1.0);
    // An exact size is already in pixels, so it goes in with scale 1 and overrides the point size.
    configuration.width
        = exactSize ? scaledPixelLength(exactSize->width(), 1) : scaledPixelLength(points.width(), scale);
    configuration.height
        = exactSize ? scaledPixelLength(exactSize->height(), 1) : scaledPixelLength(points.height(), scale);
    // Shots show the cursor; only the display previews in chooseDisplay turn it off.
    configuration.showsCursor = true;
    return std::pair { filter, configuration };
}

QCoro::Task<> CaptureService::takeShot(RepeatedCaptureTarget target, bool excludeOwnApplication,
    QString displayGone, QString destination, CaptureCompletion completion,
    std::optional<ShareableContent> known)
{
    // The QPointer and expected are taken before the first suspension so a destroyed service or
    // replaced request is recognised after the content arrives.
    QPointer self(this);
    const auto expected = m_activeCaptureID;
    ScreenSource& screens = m_environment.screens;
    // Starts as an error only so the variable exists before one of the branches below fills it.
    ScreenResult<ShareableContent> content = std::unexpected(ScreenError {});
    // A content list passed in, as captureFullScreen does for a single display, spares a second
    // query.
    if (known)
        content = std::move(*known);
    else
        content = co_await screens.shareableContent();
    // A request that is gone takes no picture.
    if (!self || m_activeCaptureID != expected)
        co_return;
    // A failure to read content is reported with the screen error's own message.
    if (!content) {
        completion(std::unexpected(fromScreenError(content.error())));
        co_return;
    }
    auto shot = planShot(target, *content, excludeOwnApplication, displayGone);
    if (!shot) {
        completion(std::unexpected(shot.error()));
        co_return;
    }
    // After the image arrives only the service's lifetime is checked before writing.
    auto image = co_await screens.captureImage(shot->first, shot->second);
    if (self)
        self->writeCapturedImage(std::move(image), shot->first.pointPixelScale, destination, completion);
}

QCoro::Task<> CaptureService::startScrollingCapture(
    AreaSelection selection, QString destination, CaptureCompletion completion)
{
    // The controller is put in its slot before start is awaited.
    auto controller = overlays().makeScrollingController();
    m_slots.scrolling = controller;
    const bool hideDesktopIcons = m_settings.hideDesktopIconsInCaptures();
    // The completion is the wrapped one, so its result still passes the delivery ID check.
    controller->setCompletion(
        [self = QPointer(this), weak = std::weak_ptr(controller), completion](CaptureResult result) {
            if (self)
                CaptureOverlaySlots::clearIfSame(self->m_slots.scrolling, weak);
            // A scrolling capture that ends after the service has gone still reports what it wrote.
            completion(std::move(result));
        });
    controller->setDestination(destination);
    // The controller runs on its own; it is kept alive by the slot, or by this task while it starts.
    co_await controller->start(selection, hideDesktopIcons);
}

// Three failures come before a file exists: a screen error, a null image reported as an encoding
// failure, and a write error; success yields a file URL of the path writePNG returned.
void CaptureService::writeCapturedImage(
    ScreenResult<QImage> image, qreal scale, const QString& destination, const CaptureCompletion& completion)
{
    if (!image) {
        completion(std::unexpected(fromScreenError(image.error())));
        return;
    }
    if (image->isNull()) {
        completion(std::unexpected(CaptureError::imageEncodingFailed()));
        return;
    }
    // The scale is clamped at 1 here too, matching planShot.
    auto written = writePNG(*image, destination, std::max<qreal>(scale, 1.0), m_encoders.get());
    if (!written) {
        completion(std::unexpected(written.error()));
        return;
    }
    completion(QUrl::fromLocalFile(*written));
}

// With desktop icons shown and no own-app exclusion, both lists below stay empty and the plain
// display filter is returned.
ContentFilter CaptureService::displayContentFilter(
    const ShareableDisplay& display, const ShareableContent& content, bool excludeOwnApplication) const
{
    const bool hideDesktopIcons = m_settings.hideDesktopIconsInCaptures();
    // On this desktop the icons belong to whichever program draws the desktop window.
    const std::vector<ShareableApplication> desktopPrograms
        = hideDesktopIcons ? content.desktopApplications() : std::vector<ShareableApplication> {};
    // Linear search by equality over the desktop programs; with icons shown the list is empty and
    // nothing matches.
    const auto drawsDesktop = [&](const ShareableApplication& application) {
        return std::find(desktopPrograms.begin(), desktopPrograms.end(), application)
            != desktopPrograms.end();
    };

    std::vector<ShareableApplication> excluded;
    for (const ShareableApplication& application : content.applications) {
        // The own process is matched by process ID, and only when the caller asks for it.
        const bool own = excludeOwnApplication && application.processID == m_environment.ownProcessID;
        if (own || drawsDesktop(application))
            excluded.push_back(application);
    }
    // A desktop window that names no program is left out by itself.
    std::vector<quint32> desktopWindows;
    if (hideDesktopIcons) {
        for (const ShareableWindow& window : content.windows) {
            if (window.kind == WindowKind::desktop && !window.owningApplication)
                desktopWindows.push_back(window.windowID);
        }
    }
    // Nothing to leave out means the filter needs neither exclusions nor exceptions.
    if (excluded.empty() && desktopWindows.empty())
        return ContentFilter::display(display);

    // The desktop program's own titled windows (a file manager's folder window, say) stay in the picture.
    std::vector<quint32> excepted;
    // Only windows owned by a desktop-drawing program and carrying a non-blank title are excepted;
    // the desktop windows themselves and unowned windows are skipped.
    for (const ShareableWindow& window : content.windows) {
        if (window.kind == WindowKind::desktop || !window.owningApplication
            || !drawsDesktop(*window.owningApplication))
            continue;
        if (window.title && !window.title->trimmed().isEmpty())
            excepted.push_back(window.windowID);
    }
    ContentFilter filter = ContentFilter::display(display, std::move(excluded), std::move(excepted));
    // Unowned desktop windows are set on the filter after it is built, as a list of window IDs.
    filter.excludedWindows = std::move(desktopWindows);
    return filter;
}

// ---- Quick GIF ----

void CaptureService::startQuickGIFSelection(const CaptureCompletion& completion)
{
    // With the limit of 70 this reads "Drag an area to record a GIF · Up to 70 seconds · Esc to
    // cancel".
    const QString instruction = QStringLiteral("Drag an area to record a GIF · Up to ")
        + QString::number(kQuickGIFSecondsLimit) + QStringLiteral(" seconds · Esc to cancel");
    // With no active request this is a null QUuid, which never equals the empty active ID, so
    // handleGIFSelection then ignores the selection.
    const QUuid requestID = m_activeCaptureID.value_or(QUuid());
    // No exact size, precision allowed, and startsRecording set because choosing the area begins
    // the recording.
    beginAreaSelector(instruction, false, true, true,
        [this, requestID, completion](
            std::weak_ptr<AreaSelectionController> selector, AreaSelectionController::Result result) {
            handleGIFSelection(selector, std::move(result), requestID, completion);
        });
}

void CaptureService::handleGIFSelection(const std::weak_ptr<AreaSelectionController>& selector,
    AreaSelectionController::Result result, QUuid requestID, const CaptureCompletion& completion)
{
    // Checked before the slot is cleared, so a stale selection leaves the slot alone and reports
    // nothing.
    if (m_activeCaptureID != requestID)
        return;
    CaptureOverlaySlots::clearIfSame(m_slots.areaSelector, selector);
    if (!result) {
        completion(std::unexpected(result.error()));
        return;
    }
    // Unlike scrolling, the GIF recording honours the countdown when the timer is on.
    runAfterAreaSelection(completion, Countdown::whenTimerIsOn,
        [self = QPointer(this), requestID, completion, selection = *result] {
            if (self)
                self->startQuickGIF(requestID, completion, selection);
        });
}

void CaptureService::startQuickGIF(
    QUuid requestID, const CaptureCompletion& completion, const AreaSelection& selection)
{
    // Checked again because the countdown or pause may have let another request take over.
    if (m_activeCaptureID != requestID)
        return;
    // The folder comes from capturesDirectory() and the name from quickGIFFileName(), not from the
    // destination built in capture.
    const QString destination = QDir(capturesDirectory()).filePath(quickGIFFileName());
    auto recorder
        = overlays().makeGIFRecorder(destination, [self = QPointer(this), completion](CaptureResult result) {
              // The slot is reset outright, without a same-instance check; while it is set,
              // capture refuses every new request.
              if (self)
                  self->m_slots.gifRecorder.reset();
              completion(std::move(result));
          });
    m_slots.gifRecorder = recorder;
    // Started only after it is in the slot, so capture sees the recording as soon as it runs.
    recorder->start(selection, m_settings.hideDesktopIconsInCaptures());
}

// ---- Window ----

void CaptureService::startWindowCapture(const QString& destination, const CaptureCompletion& completion)
{
    // A window picker already showing is kept; the new request fails instead of replacing it.
    if (m_slots.windowSelector) {
        completion(
            std::unexpected(CaptureError::failed(QStringLiteral("Another capture is already in progress."))));
        return;
    }
    // The task returned by chooseWindow is not awaited; the handler carries the flow on when a
    // window is picked.
    chooseWindow([self = QPointer(this), destination, completion](WindowSelectionController::Result pick) {
        if (self)
            self->captureChosenWindow(std::move(pick), destination, completion);
    });
}

QCoro::Task<> CaptureService::chooseWindow(std::function<void(WindowSelectionController::Result)> handler)
{
    QPointer self(this);
    // Taken before the first suspension, so a request cancelled or replaced while windows are
    // listed is recognised.
    const auto expected = m_activeCaptureID;
    ScreenSource& screens = m_environment.screens;
    auto content = co_await screens.shareableContent();
    if (!self)
        co_return;
    // A request that was cancelled or replaced while the windows were listed shows no picker.
    if (m_activeCaptureID != expected)
        co_return;
    if (!content) {
        handler(std::unexpected(fromScreenError(content.error())));
        co_return;
    }
    // Candidates come from the content, the window numbers currently on screen, and this process's
    // ID.
    auto candidates = windowCandidates(*content, onScreenWindowNumbers(screens), m_environment.ownProcessID);
    if (candidates.empty()) {
        handler(std::unexpected(
            CaptureError::failed(QStringLiteral("Glimplet could not find a window to capture."))));
        co_return;
    }
    auto selector = overlays().makeWindowSelector(std::move(candidates));
    m_slots.windowSelector = selector;
    // The picker's callback checks the service first, then frees the slot only if it still holds
    // this picker.
    selector->present([self, weak = std::weak_ptr(selector), handler = std::move(handler)](
                          WindowSelectionController::Result result) {
        if (!self)
            return;
        CaptureOverlaySlots::clearIfSame(self->m_slots.windowSelector, weak);
        handler(std::move(result));
    });
}

QCoro::Task<> CaptureService::captureChosenWindow(
    WindowSelectionController::Result pick, QString destination, CaptureCompletion completion)
{
    // A failed or cancelled pick is passed on unchanged.
    if (!pick) {
        completion(std::unexpected(pick.error()));
        co_return;
    }
    QPointer self(this);
    const auto expected = m_activeCaptureID;
    // The picker's panels are going; give the screen a moment to show the window without them.
    ScreenSource& screens = m_environment.screens;
    Timer& timer = m_environment.timer;
    co_await screens.waitForHiddenWindows();
    // 120 ms here, a little shorter than kUncoveredPause.
    co_await sleepFor(timer, 120ms);
    // A request replaced during the pause starts no countdown and takes no picture.
    if (!self || m_activeCaptureID != expected)
        co_return;
    // The pick's window ID and frame define the target, and planShot looks the window up again by
    // ID; the empty display message is never used for a window target.
    runAfterOptionalCountdown(completion, [self, window = *pick, destination, completion] {
        if (self)
            self->takeShot(RepeatedCaptureTarget::window(window.windowID, window.frame), false, {},
                destination, completion);
    });
}

// ---- Full screen ----

void CaptureService::startFullScreenCapture(const QString& destination, const CaptureCompletion& completion)
{
    // The active ID is passed so the coroutine can notice a replacement; the returned task is not
    // awaited.
    captureFullScreen(m_activeCaptureID, completion, destination);
}

QCoro::Task<std::optional<quint32>> CaptureService::chooseDisplay(
    ShareableContent content, std::optional<QUuid> expected)
{
    QPointer self(this);
    // A stale request or no display yields nothing; a single display is returned with no picker
    // and no preview.
    if (m_activeCaptureID != expected || content.displays.empty())
        co_return std::nullopt;
    if (content.displays.size() == 1)
        co_return content.displays.front().displayID;

    ScreenSource& screens = m_environment.screens;
    std::vector<DisplaySelectionPreview> previews;
    for (std::size_t i = 0; i < content.displays.size(); ++i) {
        // Copies, not references: this coroutine's locals must not point into its own parameters.
        const ShareableDisplay display = content.displays[i];
        const QRectF bounds = display.frame;
        // Displays with unusable frames get no preview.
        if (!isUsableBounds(bounds))
            continue;
        // The long side becomes 640: a 1920×1080 display gives s = 640 / 1920 ≈ 0.333, and both
        // sides are passed with that scale.
        const qreal s = 640.0 / std::max(bounds.width(), bounds.height());
        ScreenshotConfiguration configuration;
        configuration.width = scaledPixelLength(bounds.width(), s);
        configuration.height = scaledPixelLength(bounds.height(), s);
        configuration.showsCursor = false;
        // Previews hide desktop icons like real shots but keep this program's own windows.
        const ContentFilter filter = displayContentFilter(display, content, false);
        // One capture per display, in order; a replaced request or destroyed service ends the loop
        // at once.
        auto image = co_await screens.captureImage(filter, configuration);
        if (!self || self->m_activeCaptureID != expected)
            co_return std::nullopt;
        // A failed preview still appears with a null image; the number is the display's 1-based
        // position in the full list, so skipped displays leave gaps.
        previews.push_back({ display.displayID, bounds, image ? *image : QImage(), int(i) + 1 });
    }

    auto selector = overlays().makeDisplaySelector();
    m_slots.displaySelector = selector;
    const auto chosen = co_await selector->choose(std::move(previews));
    // Reset only if no newer selector took the slot during the wait.
    if (self && self->m_slots.displaySelector == selector)
        self->m_slots.displaySelector.reset();
    if (!self || !chosen)
        co_return std::nullopt;
    // The picture of the chosen display must not show the picker, nor the hole it leaves.
    Timer& timer = m_environment.timer;
    co_await screens.waitForHiddenWindows();
    co_await sleepFor(timer, kUncoveredPause);
    if (!self || self->m_activeCaptureID != expected)
        co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<std::optional<CaptureService::ChosenDisplay>> CaptureService::chooseFullScreenDisplay(
    std::optional<QUuid> expected, CaptureCompletion completion)
{
    QPointer self(this);
    // With no active request at entry nothing is done and the completion is never called.
    if (!expected)
        co_return std::nullopt;
    ScreenSource& screens = m_environment.screens;
    auto content = co_await screens.shareableContent();
    if (!self)
        co_return std::nullopt;
    if (!content) {
        completion(std::unexpected(fromScreenError(content.error())));
        co_return std::nullopt;
    }
    // The only display is taken at once, and the list just read still describes the screen.
    if (content->displays.size() == 1 && m_activeCaptureID == expected) {
        const quint32 only = content->displays.front().displayID;
        co_return ChosenDisplay { only, std::move(*content) };
    }
    // Read before the content is moved into chooseDisplay.
    const bool noDisplay = content->displays.empty();
    const auto chosen = co_await chooseDisplay(std::move(*content), expected);
    if (!self)
        co_return std::nullopt;
    // A picked display comes without content, since the picker and pause have passed, so takeShot
    // reads the list afresh.
    if (chosen && m_activeCaptureID == expected)
        co_return ChosenDisplay { *chosen, std::nullopt };
    // No displays at all is a failure; every other empty outcome, a dismissed picker or a replaced
    // request among them, is reported as cancelled.
    if (noDisplay)
        completion(std::unexpected(
            CaptureError::failed(QStringLiteral("Glimplet could not find a display to capture."))));
    else
        completion(std::unexpected(CaptureError::cancelled()));
    co_return std::nullopt;
}

QCoro::Task<> CaptureService::captureFullScreen(
    std::optional<QUuid> expected, CaptureCompletion completion, QString destination)
{
    QPointer self(this);
    auto chosen = co_await chooseFullScreenDisplay(expected, completion);
    if (!self || !chosen)
        co_return;
    // After a countdown the window list is read afresh.
    if (m_settings.captureTimerEnabled())
        chosen->content.reset();
    // The chosen display and any kept list move into the step, which hands the list to takeShot as
    // known content.
    runAfterOptionalCountdown(completion, [self, chosen = std::move(*chosen), destination, completion] {
        if (self)
            self->takeShot(RepeatedCaptureTarget::display(chosen.displayID), false,
                QStringLiteral("The selected display is no longer connected."), destination, completion,
                chosen.content);
    });
}

} // namespace glimplet
