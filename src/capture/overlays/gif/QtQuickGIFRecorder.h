#pragma once

#include "capture/overlays/gif/GIFSampleSink.h"
#include "capture/service/CaptureEnvironment.h"
#include "capture/service/QuickGIFRecorder.h"
#include "platform/async/Clock.h"
#include "platform/async/Timer.h"
#include "platform/x11/ScreenStream.h"
#include "platform/x11/ShareableContent.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace glimplet {

// The quick-GIF recorder that shows itself: a red outline around the recorded area and a small bar with the
// time left and a "Stop recording" button, both left out of the recording. It streams the area at most 15
// frames a second and 1280 pixels on the longer side into a GIFSampleSink, and ends when the user stops it
// or after 70 seconds; the GIF goes to the destination (or a free numbered name beside it).
class QtQuickGIFRecorder final : public QObject, public QuickGIFRecorder {
    Q_OBJECT

public:
    static constexpr int kSecondsLimit = 70;

    // Reads displays and shareable content from `environment.screens`/`displays`, times itself with its
    // timer and clock, and records usage through its analytics. `streams` makes the screen stream.
    QtQuickGIFRecorder(QString destination, CaptureCompletion completion, CaptureEnvironment environment,
        ScreenStreamFactory streams);
    ~QtQuickGIFRecorder() override;

    void start(AreaSelection selection, bool hideDesktopIcons) override;
    void stop() override;

    // The bar's text: "Preparing GIF…", the time left, or "Saving GIF…".
    QString labelText() const;
    QWidget* controls() const { return m_controls; }
    QWidget* outline() const { return m_outline; }
    bool isStarted() const { return m_started; }

    // The stream of `area` (display points) on a display of `pointPixelScale` pixels per point: no larger
    // than 1280 pixels on the longer side and no finer than the display, at least 2 × 2 pixels.
    static ScreenStreamConfiguration streamConfiguration(const QRectF& area, qreal pointPixelScale);
    // Where the bar of `barWidth` goes for an area at `globalArea` (global points, y down): right-aligned
    // with the area 5 points under it, else 5 points above it, kept inside `visibleFrame`.
    static QRectF controlBarFrame(const QRectF& globalArea, const QRectF& visibleFrame, qreal barWidth);
    static QString timeLeftText(int seconds);

private:
    QCoro::Task<> run(AreaSelection selection, bool hideDesktopIcons);
    void showControls(const ShareableDisplay& display, const QRectF& area);
    void scheduleTick();
    void updateTimeLeft();
    void fail(const CaptureError& error);
    QCoro::Task<> finish(double stopTime);
    QCoro::Task<> stopStreamAndFail(CaptureError error);
    void complete(CaptureResult result);
    void setLabel(const QString& text);
    bool ended() const { return m_completed; }
    Clock& clock() const { return m_environment.clock; }
    Timer& timer() const { return m_environment.timer; }

    CaptureEnvironment m_environment;
    ScreenStreamFactory m_streams;
    // Declared before the stream: the stream goes first and the sink outlives every frame it was sent.
    std::unique_ptr<GIFSampleSink> m_sink;
    std::unique_ptr<ScreenStream> m_stream;
    QPointer<QWidget> m_controls;
    QPointer<QWidget> m_outline;
    QPointer<QLabel> m_label;
    QString m_labelText;
    TimerHandle m_tick;
    Clock::SteadyTime m_startInstant {};
    bool m_started = false;
    bool m_stopping = false;
    bool m_stopRequested = false;
    bool m_reachedTimeLimit = false;
    bool m_completed = false;
};

} // namespace glimplet
