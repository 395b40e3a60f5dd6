#pragma once

#include "capture/overlays/scrolling/ScrollCaptureFocusView.h"
#include "capture/overlays/scrolling/ScrollingCaptureAccumulator.h"
#include "capture/overlays/scrolling/ScrollingCaptureControlView.h"
#include "capture/overlays/scrolling/ScrollingCaptureModel.h"
#include "capture/service/CaptureEnvironment.h"
#include "capture/service/ScrollingCaptureController.h"
#include "platform/async/Clock.h"
#include "platform/async/Timer.h"
#include "platform/x11/ContentFilter.h"
#include "platform/x11/ShareableContent.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <stop_token>

namespace glimplet {

// The scrolling capture that shows itself: the display dimmed around the chosen area (clicks and scrolling
// go through), a floating panel with the progress, and a screenshot of the area about three times a second
// while the user scrolls. Each screenshot goes to a ScrollingCaptureAccumulator, which stitches and writes
// the tall PNG as it grows; Finish completes the file, Cancel (or the service) drops it.
class QtScrollingCaptureController final : public QObject, public ScrollingCaptureController {
    Q_OBJECT

public:
    // The pause between one screenshot and the next.
    static constexpr std::chrono::milliseconds kFrameInterval { 320 };

    // Reads displays, content and screenshots through `environment.screens`/`displays`, and paces itself
    // with its timer and clock.
    explicit QtScrollingCaptureController(CaptureEnvironment environment);
    ~QtScrollingCaptureController() override;

    // Shows the overlay and the panel for `selection`; capturing starts by itself right after.
    QCoro::Task<> begin(AreaSelection selection, bool hideDesktopIcons);
    QCoro::Task<> start(AreaSelection selection, bool hideDesktopIcons) override;
    void cancel() override;
    // The panel's Finish: ends capturing and completes the file.
    void finish();

    ScrollingCaptureModel& model() { return *m_model; }
    ScrollingCaptureControlView* panel() const { return m_panel; }
    ScrollCaptureFocusView* targetOverlay() const { return m_targetOverlay; }
    const std::optional<ContentFilter>& filter() const { return m_filter; }
    const std::optional<ScreenshotConfiguration>& configuration() const { return m_configuration; }
    bool isCapturing() const { return m_captureTask.has_value(); }

private:
    void startCapturing();
    QCoro::Task<> captureLoop(std::stop_token stop, std::weak_ptr<ScrollingCaptureAccumulator> accumulator);
    QCoro::Task<std::expected<QImage, CaptureError>> captureFrame();
    QCoro::Task<> finishFile(std::shared_ptr<ScrollingCaptureAccumulator> accumulator);
    void showTargetOverlay(const ShareableDisplay& display, const QRectF& rectangle);
    void showControls(const ShareableDisplay& display);
    std::optional<ShareableDisplay> screenOf(quint32 displayID) const;
    void stopCaptureTask();
    // Hides the panel and the overlay and lets them go once the event in progress is handled.
    void removeWidgets();
    void complete(CaptureResult result);
    Clock& clock() const { return m_environment.clock; }
    Timer& timer() const { return m_environment.timer; }

    CaptureEnvironment m_environment;
    ScrollingCaptureModel* m_model;
    QPointer<ScrollingCaptureControlView> m_panel;
    QPointer<ScrollCaptureFocusView> m_targetOverlay;
    std::optional<ContentFilter> m_filter;
    std::optional<ScreenshotConfiguration> m_configuration;
    std::shared_ptr<ScrollingCaptureAccumulator> m_accumulator;
    std::optional<std::stop_source> m_captureTask;
    std::optional<Clock::SteadyTime> m_startedAt;
    bool m_ended = false;
};

} // namespace glimplet
