/*
 * Runs a scrolling capture on X11. begin resolves the selected display, builds a content filter
 * and a screenshot configuration, then shows a pass-through overlay and a control panel; showing
 * the panel schedules startCapturing. startCapturing creates an accumulator for destination() and
 * launches captureLoop, which takes a screenshot, appends it, updates the model and sleeps
 * kFrameInterval until its stop token fires or the controller is gone. In the shown code every
 * result goes through complete, which uses m_ended to deliver only once, stops the loop, removes
 * the widgets and releases the accumulator.
 */
#include "capture/overlays/scrolling/QtScrollingCaptureController.h"

#include "capture/overlays/FloatingPanel.h"
#include "capture/overlays/RecordingExclusions.h"
#include "capture/overlays/scrolling/ScrollCaptureFocusView.h"
#include "capture/overlays/scrolling/ScrollingCaptureControlView.h"
#include "platform/x11/DisplayLocator.h"
#include "platform/x11/ScreenSource.h"
#include "platform/x11/X11Connection.h"

#include <cmath>

namespace glimplet {

namespace {

// Panel width and greatest height, in points.
constexpr qreal kPanelWidth = 270;
constexpr qreal kPanelMaximumHeight = 590;

// Each side of `points` × `scale` cut to whole pixels, at least 1.
int truncatedPixels(qreal points, qreal scale)
{
    // Truncates rather than rounds, e.g. 100.7 points at scale 2 gives 201 pixels; NaN, infinity
    // and anything under 1 give 1, and the cap at 1 << 20 keeps the int conversion in range.
    const qreal value = std::trunc(points * scale);
    return std::isfinite(value) && value >= 1 ? int(std::min<qreal>(value, 1 << 20)) : 1;
}

bool compositorRunning()
{
    // With no application-wide X11 connection, no compositor is assumed.
    X11Connection* x11 = X11Connection::application();
    return x11 && x11->compositorRunning();
}

} // namespace

QtScrollingCaptureController::QtScrollingCaptureController(CaptureEnvironment environment)
    : m_environment(std::move(environment))
    , m_model(new ScrollingCaptureModel(this))
{ }

QtScrollingCaptureController::~QtScrollingCaptureController()
{
    // Destruction stops the loop and removes the widgets but delivers no result.
    stopCaptureTask();
    removeWidgets();
}

QCoro::Task<> QtScrollingCaptureController::start(AreaSelection selection, bool hideDesktopIcons)
{
    return begin(selection, hideDesktopIcons);
}

QCoro::Task<> QtScrollingCaptureController::begin(AreaSelection selection, bool hideDesktopIcons)
{
    // The QPointer tells whether the controller was destroyed while the coroutine was suspended.
    QPointer guard(this);
    auto content = co_await m_environment.screens.shareableContent();
    // A capture cancelled while the content was on its way shows nothing more.
    if (!guard || m_ended)
        co_return;
    if (!content) {
        complete(std::unexpected(CaptureError::failed(content.error().message)));
        co_return;
    }
    const ShareableDisplay* display = content->display(selection.displayID);
    if (!display) {
        complete(std::unexpected(
            CaptureError::failed(QStringLiteral("Glimplet could not find the selected display."))));
        co_return;
    }

    // Our own overlay and panel never appear in the screenshots; with the desktop icons hidden, the program
    // drawing the desktop is left out but its titled windows stay.
    RecordingExclusions exclusions
        = RecordingExclusions::of(*content, m_environment.ownProcessID, hideDesktopIcons);
    std::vector<quint32> excepted;
    // A window stays in despite the exclusions only if it is not a desktop window, belongs to a
    // program that draws the desktop, and has a title that is not blank.
    for (const ShareableWindow& window : content->windows) {
        if (window.kind != WindowKind::desktop && window.owningApplication
            && exclusions.drawsDesktop(*window.owningApplication) && window.title
            && !window.title->trimmed().isEmpty())
            excepted.push_back(window.windowID);
    }
    m_filter = ContentFilter::display(*display, exclusions.applications, std::move(excepted));
    m_filter->excludedWindows = exclusions.desktopWindows;

    // Scales below 1 are raised to 1, so the output never has fewer pixels than points; e.g. 400 ×
    // 300 points at scale 2 gives 800 × 600.
    const qreal scale = std::max<qreal>(m_filter->pointPixelScale, 1);
    ScreenshotConfiguration configuration;
    configuration.sourceRect = selection.sourceRect;
    configuration.width = truncatedPixels(selection.sourceRect.width(), scale);
    configuration.height = truncatedPixels(selection.sourceRect.height(), scale);
    // With the cursor off, the pointer is not stitched into every frame.
    configuration.showsCursor = false;
    // startCapturing needs both the filter and the configuration, and captureFrame reuses them for
    // every frame.
    m_configuration = configuration;

    showTargetOverlay(*display, selection.sourceRect);
    showControls(*display);
}

std::optional<ShareableDisplay> QtScrollingCaptureController::screenOf(quint32 displayID) const
{
    // Prefers the display with that id, then the main one, then the first; the result is empty
    // only when no displays are listed.
    const auto displays = m_environment.displays.displays();
    for (const ShareableDisplay& display : displays) {
        if (display.displayID == displayID)
            return display;
    }
    for (const ShareableDisplay& display : displays) {
        if (display.isMain)
            return display;
    }
    if (!displays.empty())
        return displays.front();
    return std::nullopt;
}

void QtScrollingCaptureController::showTargetOverlay(const ShareableDisplay& display, const QRectF& rectangle)
{
    // Without a screen the overlay is skipped, but the capture still goes on.
    const auto screen = screenOf(display.displayID);
    if (!screen)
        return;
    // The selection is in the display's points from its top-left corner, as the view's own coordinates.
    const QRectF highlighted = rectangle.translated(display.frame.topLeft() - screen->frame.topLeft());
    auto* overlay = new ScrollCaptureFocusView(highlighted, compositorRunning());
    // Lets clicks and scrolling reach the window being captured.
    FloatingPanel::configure(*overlay, FloatingPanel::Input::passesThrough);
    overlay->setGeometry(screen->frame.toAlignedRect());
    overlay->show();
    // Replaces any earlier overlay.
    delete m_targetOverlay;
    m_targetOverlay = overlay;
}

void QtScrollingCaptureController::showControls(const ShareableDisplay& display)
{
    const auto screen = screenOf(display.displayID);
    if (!screen) {
        complete(std::unexpected(
            CaptureError::failed(QStringLiteral("Glimplet could not show scrolling controls."))));
        return;
    }
    const QRectF visible = FloatingPanel::visibleFrame(*screen);
    // Leaves 22 points above and below, capped at 590; e.g. a 1000-point-high visible frame gives
    // 590, and a 500-point one gives 456.
    const qreal height = std::min(visible.height() - 44, kPanelMaximumHeight);
    const QRectF frame(
        visible.right() - kPanelWidth - 20, visible.center().y() - height / 2, kPanelWidth, height);

    QPointer guard(this);
    // The callbacks hold only a QPointer, so a click after the controller is gone does nothing.
    auto* panel = new ScrollingCaptureControlView(
        m_model,
        [guard] {
            if (guard)
                guard->finish();
        },
        [guard] {
            if (guard)
                guard->cancel();
        });
    FloatingPanel::configure(*panel, FloatingPanel::Input::accepts);
    panel->setGeometry(frame.toRect());
    // On a very low screen the card keeps its least height; it stays centred all the same.
    panel->move(panel->x(), qRound(visible.center().y() - panel->height() / 2.0));
    panel->show();
    delete m_panel;
    m_panel = panel;

    // Capturing starts on its own once the panel is up; there is no Start button.
    timer().schedule(std::chrono::milliseconds(0), this, [this] { startCapturing(); });
}

void QtScrollingCaptureController::startCapturing()
{
    // Returns quietly if the capture has ended, is already capturing, lacks its setup or has no
    // destination, so repeated calls start at most one loop.
    if (m_ended || m_captureTask || !m_filter || !m_configuration || destination().isEmpty())
        return;
    m_accumulator = std::make_shared<ScrollingCaptureAccumulator>(destination());
    // The model is reset to zero, so values from an earlier run never show.
    m_model->setPhase(ScrollingCaptureModel::Phase::capturing);
    m_model->setFrameCount(0);
    m_model->setElapsed(0);
    m_model->setPreviewImage(QImage());
    m_model->setCapturedHeight(0);
    m_startedAt = clock().now();
    // The loop gets this stop source's token; stopCaptureTask's request_stop ends it at its next
    // check.
    m_captureTask.emplace();
    captureLoop(m_captureTask->get_token(), m_accumulator);
}

QCoro::Task<> QtScrollingCaptureController::captureLoop(
    std::stop_token stop, std::weak_ptr<ScrollingCaptureAccumulator> weakAccumulator)
{
    // Holds the controller and the accumulator weakly while it waits, so that ending the capture releases
    // the accumulator (and with it any partial file) at once.
    QPointer guard(this);
    // The guard and the stop token are checked after every await, since finish, cancel or
    // destruction can happen during any wait.
    for (;;) {
        if (!guard || stop.stop_requested())
            co_return;
        auto frame = co_await captureFrame();
        if (!guard || stop.stop_requested())
            co_return;
        if (!frame) {
            // A screenshot that fails is tried again; nothing is reported.
            auto nap = sleepFor(timer(), kFrameInterval);
            co_await nap;
            continue;
        }
        // Locked only for the append and released right after, so the loop holds no strong
        // reference while it sleeps.
        auto accumulator = weakAccumulator.lock();
        if (!accumulator)
            co_return;
        QImage image = std::move(*frame);
        auto appended = co_await accumulator->append(image);
        accumulator.reset();
        if (!guard || stop.stop_requested())
            co_return;
        if (!appended) {
            // A failed write ends the whole capture with the error.
            complete(std::unexpected(CaptureError::failed(
                QStringLiteral("Couldn’t write the scrolling capture: ") + appended.error().message())));
            co_return;
        }
        // The count is what the accumulator reports as accepted, not the number of screenshots
        // taken.
        m_model->setFrameCount(appended->accepted);
        m_model->setElapsed(
            m_startedAt ? std::chrono::duration<double>(clock().now() - *m_startedAt).count() : 0.0);
        m_model->setCapturedHeight(appended->height);
        // A null thumbnail leaves the previous preview in place.
        if (!appended->thumbnail.isNull())
            m_model->setPreviewImage(appended->thumbnail);
        auto nap = sleepFor(timer(), kFrameInterval);
        co_await nap;
    }
}

QCoro::Task<std::expected<QImage, CaptureError>> QtScrollingCaptureController::captureFrame()
{
    if (!m_filter || !m_configuration)
        co_return std::unexpected(CaptureError::failed(QStringLiteral("Scrolling capture is not ready.")));
    // Copies taken before the await, so the capture does not read the members while suspended.
    ContentFilter filter = *m_filter;
    ScreenshotConfiguration configuration = *m_configuration;
    ScreenSource& screens = m_environment.screens;
    auto image = co_await screens.captureImage(filter, configuration);
    if (!image)
        co_return std::unexpected(CaptureError::failed(image.error().message));
    // A null image counts as a failure, which the loop retries.
    if (image->isNull())
        co_return std::unexpected(CaptureError::imageEncodingFailed());
    QImage result = std::move(*image);
    co_return result;
}

void QtScrollingCaptureController::finish()
{
    // Acts only while capturing with an accumulator, so a second Finish after the phase has moved
    // to stitching is ignored.
    if (m_ended || m_model->phase() != ScrollingCaptureModel::Phase::capturing || !m_accumulator
        || destination().isEmpty())
        return;
    // Stopping the loop first means no further screenshots are taken.
    stopCaptureTask();
    m_model->setPhase(ScrollingCaptureModel::Phase::stitching);
    m_model->setDetail(QStringLiteral("Saving the full-resolution image…"));
    // finishFile holds its own reference, so the accumulator stays alive after complete resets
    // m_accumulator.
    finishFile(m_accumulator);
}

QCoro::Task<> QtScrollingCaptureController::finishFile(
    std::shared_ptr<ScrollingCaptureAccumulator> accumulator)
{
    QPointer guard(this);
    auto written = co_await accumulator->finish();
    if (!guard)
        co_return;
    if (!written) {
        complete(std::unexpected(written.error()));
        co_return;
    }
    // The file actually written: a taken name gets a number rather than being replaced.
    complete(QUrl::fromLocalFile(*written));
}

void QtScrollingCaptureController::cancel()
{
    stopCaptureTask();
    // The discard runs in a separate coroutine holding its own reference, so it carries on after
    // complete releases m_accumulator.
    if (auto accumulator = m_accumulator) {
        [](std::shared_ptr<ScrollingCaptureAccumulator> held) -> QCoro::Task<> { co_await held->discard(); }(
                                                                  accumulator);
    }
    complete(std::unexpected(CaptureError::cancelled()));
}

void QtScrollingCaptureController::stopCaptureTask()
{
    // request_stop comes before the reset so that the loop's token reports the stop.
    if (m_captureTask) {
        m_captureTask->request_stop();
        m_captureTask.reset();
    }
}

void QtScrollingCaptureController::removeWidgets()
{
    // Deleted later: the panel's Cancel ends the capture from inside its own click.
    for (QWidget* widget : { static_cast<QWidget*>(m_panel), static_cast<QWidget*>(m_targetOverlay) }) {
        if (widget) {
            widget->hide();
            widget->deleteLater();
        }
    }
    // Nulled at once rather than when deleteLater runs, so panel() and targetOverlay() report
    // nothing straight away.
    m_panel = nullptr;
    m_targetOverlay = nullptr;
}

void QtScrollingCaptureController::complete(CaptureResult result)
{
    // Only the first result counts; later calls from Finish, Cancel or a failing loop do nothing.
    if (m_ended)
        return;
    m_ended = true;
    stopCaptureTask();
    removeWidgets();
    m_accumulator.reset();
    // May release this controller.
    deliver(std::move(result));
}

} // namespace glimplet
