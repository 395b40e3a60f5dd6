/*
 * Records a chosen area of one display into a GIF while showing a red outline and a control bar
 * that are left out of the recording. run finds the display and shows both panels, then fetches
 * shareable content. It builds a filter that leaves out the panels and the excluded applications,
 * starts a stream that feeds the sink, and starts a 250 ms countdown tick. A stop, the time limit
 * or any failure all reach complete at most once, guarded by m_stopping and m_completed; a stop
 * pressed before the stream has started is remembered and replayed once it starts. complete may
 * release the recorder, so each coroutine checks a QPointer after every await.
 */
#include "capture/overlays/gif/QtQuickGIFRecorder.h"

#include "analytics/UsageRecorder.h"
#include "capture/overlays/FloatingPanel.h"
#include "capture/overlays/RecordingExclusions.h"
#include "platform/async/Clock.h"
#include "platform/x11/DisplayLocator.h"
#include "platform/x11/ScreenFrame.h"
#include "platform/x11/ScreenSource.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QWindow>
#include <cmath>

namespace glimplet {

namespace {

const QString kPreparing = QStringLiteral("Preparing GIF…");
const QString kSaving = QStringLiteral("Saving GIF…");
const QString kDisplayGone = QStringLiteral("The selected display is no longer connected.");
constexpr qreal kBarHeight = 38;
constexpr qreal kOutlineWidth = 2;
constexpr auto kTickInterval = std::chrono::milliseconds(250);
constexpr qreal kMaximumPixels = 1280;

// The red frame around the recorded area; clicks go through it.
class OutlinePanel final : public QWidget {
public:
    OutlinePanel() { FloatingPanel::configure(*this, FloatingPanel::Input::passesThrough); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Only the frame itself is part of the window, so it needs no compositor to look right.
        const int w = qRound(kOutlineWidth);
        // The mask is a ring kOutlineWidth pixels wide; for a 104 × 54 window, the inner 100 × 50
        // is cut away.
        setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(w, w, -w, -w))));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(255, 59, 48), kOutlineWidth));
        painter.setBrush(Qt::NoBrush);
        // Inset by one so the 2-wide pen, centred on the path, covers pixels 0 to 2 from each edge
        // and so stays inside the masked ring.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// The bar with the time left and the stop button; dragging its background moves it.
class ControlBar final : public QWidget {
public:
    ControlBar() { FloatingPanel::configure(*this, FloatingPanel::Input::accepts); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        // The mask follows the painted rounded shape, so the corners outside it neither show nor
        // take clicks.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(30, 30, 30, 235));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && windowHandle())
            windowHandle()->startSystemMove();
    }
};

} // namespace

QtQuickGIFRecorder::QtQuickGIFRecorder(QString destination, CaptureCompletion completion,
    CaptureEnvironment environment, ScreenStreamFactory streams)
    : QuickGIFRecorder(std::move(destination), std::move(completion))
    , m_environment(std::move(environment))
    , m_streams(std::move(streams))
    , m_sink(std::make_unique<GIFSampleSink>(3))
    , m_labelText(kPreparing)
{ }

QtQuickGIFRecorder::~QtQuickGIFRecorder()
{
    // The tick is cancelled first so no callback runs during destruction, and the stream is
    // released before the sink it writes into.
    m_tick.cancel();
    m_stream.reset();
    delete m_controls;
    delete m_outline;
}

QString QtQuickGIFRecorder::timeLeftText(int seconds)
{
    // Example: 70 gives "Time left: 1:10" and 5 gives "Time left: 0:05".
    return QStringLiteral("Time left: %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

ScreenStreamConfiguration QtQuickGIFRecorder::streamConfiguration(const QRectF& area, qreal pointPixelScale)
{
    const qreal longest = std::max(area.width(), area.height());
    // Example: a 1920 × 1080 area at 2 pixels per point gives scale min(0.667, 2) = 0.667 and a
    // 1280 × 720 stream, while a 400 × 300 area gives min(3.2, 2) = 2 and an 800 × 600 stream.
    const qreal scale = longest > 0 ? std::min(kMaximumPixels / longest, pointPixelScale) : pointPixelScale;
    const auto length = [scale](qreal points) {
        const qreal value = std::round(points * scale);
        // A rounded length below 2, NaN or infinite becomes 2, and any larger length is capped at
        // 65535.
        return std::isfinite(value) && value >= 2 ? int(std::min<qreal>(value, 65535)) : 2;
    };
    ScreenStreamConfiguration configuration;
    configuration.sourceRect = area;
    configuration.width = length(area.width());
    configuration.height = length(area.height());
    // A minimum interval of 1/15 second allows at most 15 frames a second.
    configuration.minimumFrameInterval = 1.0 / 15;
    configuration.showsCursor = true;
    return configuration;
}

QRectF QtQuickGIFRecorder::controlBarFrame(const QRectF& globalArea, const QRectF& visible, qreal barWidth)
{
    // Right-aligned with the area but kept in view: an area ending at x 1000 with a 300-wide bar
    // gives x 700, and one ending at x 200 gives -100, which is raised to the visible left edge.
    const qreal x
        = std::max(visible.left(), std::min(globalArea.right() - barWidth, visible.right() - barWidth));
    const qreal below = globalArea.bottom() + 5;
    // Below the area when the bar fits there, otherwise above it, but never above the visible top.
    const qreal y = below + kBarHeight <= visible.bottom()
        ? below
        : std::max(visible.top(), globalArea.top() - 5 - kBarHeight);
    return QRectF(x, y, barWidth, kBarHeight);
}

QString QtQuickGIFRecorder::labelText() const
{
    return m_labelText;
}

void QtQuickGIFRecorder::setLabel(const QString& text)
{
    m_labelText = text;
    // The label exists only once showControls has run, so the text is also kept in m_labelText for
    // it to pick up.
    if (m_label)
        m_label->setText(text);
}

void QtQuickGIFRecorder::start(AreaSelection selection, bool hideDesktopIcons)
{
    // The handler holds a QPointer, so an error delivered after the recorder is gone does nothing.
    m_sink->setOnError([guard = QPointer(this)](const CaptureError& error) {
        if (guard)
            guard->fail(error);
    });
    // The task is not awaited; its outcome arrives later through fail, stop or the tick.
    run(selection, hideDesktopIcons);
}

QCoro::Task<> QtQuickGIFRecorder::run(AreaSelection selection, bool hideDesktopIcons)
{
    QPointer guard(this);
    const auto displays = m_environment.displays.displays();
    const auto shown = std::find_if(displays.begin(), displays.end(),
        [&](const ShareableDisplay& d) { return d.displayID == selection.displayID; });
    // The display is looked up first so the panels can be shown before the shareable content
    // arrives.
    if (shown == displays.end()) {
        fail(CaptureError::failed(kDisplayGone));
        co_return;
    }
    showControls(*shown, selection.sourceRect);

    auto content = co_await m_environment.screens.shareableContent();
    // While waiting, the recorder may have been destroyed or already completed.
    if (!guard || ended())
        co_return;
    if (!content) {
        fail(CaptureError::failed(content.error().message));
        co_return;
    }
    const ShareableDisplay* display = content->display(selection.displayID);
    if (!display) {
        fail(CaptureError::failed(kDisplayGone));
        co_return;
    }
    // The selection is clipped to the display's bounds in display points, so any part lying off
    // the display is dropped.
    const QRectF area = selection.sourceRect.intersected(QRectF(0, 0, display->width(), display->height()));
    if (area.isEmpty()) {
        fail(CaptureError::failed(QStringLiteral("Select an area on a single display.")));
        co_return;
    }

    // Our own windows and, when asked, the programs that draw the desktop are left out; their ordinary
    // titled windows stay.
    RecordingExclusions exclusions
        = RecordingExclusions::of(*content, m_environment.ownProcessID, hideDesktopIcons);
    std::vector<ShareableApplication> excluded = exclusions.applications;
    std::vector<quint32> excepted;
    std::vector<quint32> leftOut = exclusions.desktopWindows;
    for (const ShareableWindow& window : content->windows) {
        // Only ordinary windows with an owner, on layer 0 and not of the desktop kind, can be
        // excepted.
        if (!window.owningApplication || window.windowLayer != 0 || window.kind == WindowKind::desktop)
            continue;
        const bool ofExcluded
            = std::any_of(excluded.begin(), excluded.end(), [&](const ShareableApplication& a) {
                  return a.processID == window.owningApplication->processID;
              });
        // The titled windows of excluded applications are excepted so that they stay in the
        // recording; their untitled windows are left out with the application.
        if (ofExcluded && window.title && !window.title->isEmpty())
            excepted.push_back(window.windowID);
    }
    // The outline and the bar never show in the recording, whatever their titles.
    for (QWidget* panel : { m_controls.data(), m_outline.data() }) {
        // winId would create a native window, so only panels that already have one are added to
        // the left-out list.
        if (panel && panel->testAttribute(Qt::WA_WState_Created))
            leftOut.push_back(quint32(panel->winId()));
    }
    // A window that is both excepted and left out stays out, so a titled panel cannot be put back
    // into the recording.
    std::erase_if(
        excepted, [&](quint32 id) { return std::find(leftOut.begin(), leftOut.end(), id) != leftOut.end(); });
    ContentFilter filter = ContentFilter::display(*display, std::move(excluded), std::move(excepted));
    filter.excludedWindows = std::move(leftOut);

    const ScreenStreamConfiguration configuration = streamConfiguration(area, filter.pointPixelScale);
    if (!m_streams) {
        fail(CaptureError::failed(QStringLiteral("Screen recording is not available.")));
        co_return;
    }
    auto stream = m_streams(filter, configuration, *m_sink);
    if (!stream) {
        fail(CaptureError::failed(stream.error().message));
        co_return;
    }
    m_stream = std::move(*stream);
    auto started = co_await m_stream->startCapture();
    if (!guard || ended())
        co_return;
    if (!started) {
        fail(CaptureError::failed(started.error().message));
        co_return;
    }
    // Only fail can set m_stopping before the stream has started, and it is already stopping the
    // stream and completing.
    if (m_stopping)
        co_return;
    m_started = true;
    // m_started must be set first, or stop would only record the request again.
    if (m_stopRequested) {
        stop();
        co_return;
    }
    // The countdown is measured from the moment capture starts, not from the call to start.
    m_startInstant = clock().now();
    setLabel(timeLeftText(kSecondsLimit));
    scheduleTick();
}

void QtQuickGIFRecorder::showControls(const ShareableDisplay& display, const QRectF& area)
{
    // The selection is in display points, and translating it by the display's origin puts it in
    // global points.
    const QRectF globalArea = area.translated(display.frame.topLeft());

    auto* outline = new OutlinePanel;
    // Grown by 2 on each side so the 2-point ring lies just outside the recorded area.
    outline->setGeometry(globalArea.adjusted(-2, -2, 2, 2).toAlignedRect());
    outline->show();
    m_outline = outline;

    auto* bar = new ControlBar;
    auto* label = new QLabel(bar);
    QFont font = label->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    const QFontMetrics metrics(font);
    int labelWidth = 0;
    // The label is as wide as the widest of its three texts, so it never needs resizing when the
    // text changes.
    for (const QString& text : { m_labelText, timeLeftText(kSecondsLimit), kSaving })
        labelWidth = std::max(labelWidth, int(std::ceil(metrics.horizontalAdvance(text))));
    label->setText(m_labelText);
    auto* button = new QPushButton(QStringLiteral("Stop recording"), bar);
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(button->sizeHint());
    connect(button, &QPushButton::clicked, this, &QtQuickGIFRecorder::stop);

    // The layout is 12 of padding, the label, an 8-point gap (20 − 12), the button and 12 of
    // padding.
    const qreal barWidth = labelWidth + 20 + button->width() + 12;
    const QRectF frame = controlBarFrame(globalArea, FloatingPanel::visibleFrame(display), barWidth);
    label->setGeometry(12, 10, labelWidth, 18);
    button->move(labelWidth + 20, qRound((kBarHeight - button->height()) * 0.5));
    bar->setGeometry(frame.toRect());
    bar->show();
    m_controls = bar;
    m_label = label;
}

void QtQuickGIFRecorder::scheduleTick()
{
    // Each tick schedules the next, and the chain ends once the recorder is stopping or has ended.
    m_tick = timer().schedule(kTickInterval, this, [this] {
        updateTimeLeft();
        if (!m_stopping && !ended())
            scheduleTick();
    });
}

void QtQuickGIFRecorder::updateTimeLeft()
{
    if (m_stopping || ended())
        return;
    const double elapsed
        = std::max(0.0, std::chrono::duration<double>(clock().now() - m_startInstant).count());
    // Rounded up: after 69.2 s, 0.8 s is left and the label shows 1, so the result reaches zero
    // only once 70 s have passed.
    const int remaining = int(std::ceil(std::max(0.0, kSecondsLimit - elapsed)));
    if (remaining == 0) {
        // Recorded with the usage event when the GIF is saved.
        m_reachedTimeLimit = true;
        stop();
        return;
    }
    setLabel(timeLeftText(remaining));
}

void QtQuickGIFRecorder::stop()
{
    if (m_stopping || ended())
        return;
    // The stream has not started yet; run replays this request once it has.
    if (!m_started) {
        m_stopRequested = true;
        return;
    }
    m_stopping = true;
    // Read before anything else, on the steady clock, and handed to the sink as the GIF's end
    // time.
    const double stopTime = steadySeconds(clock().now());
    setLabel(kSaving);
    m_tick.cancel();
    finish(stopTime);
}

QCoro::Task<> QtQuickGIFRecorder::finish(double stopTime)
{
    QPointer guard(this);
    if (m_stream) {
        auto stopped = co_await m_stream->stopCapture();
        if (!guard)
            co_return;
        if (!stopped) {
            complete(std::unexpected(CaptureError::failed(stopped.error().message)));
            co_return;
        }
    }
    // Copied before the await, so the value used does not depend on the recorder after it resumes.
    const QString destination = this->destination();
    auto finished = co_await m_sink->finish(stopTime, destination);
    if (!guard)
        co_return;
    if (!finished) {
        complete(std::unexpected(CaptureError::failed(finished.error().message())));
        co_return;
    }
    // Usage is recorded only for a GIF that was saved.
    m_environment.analytics.record(UsageEvent::gif(finished->duration, m_reachedTimeLimit));
    complete(QUrl::fromLocalFile(finished->path));
}

void QtQuickGIFRecorder::fail(const CaptureError& error)
{
    // The first failure wins, and any error after stopping or completing is ignored.
    if (m_stopping || ended())
        return;
    m_stopping = true;
    stopStreamAndFail(error);
}

QCoro::Task<> QtQuickGIFRecorder::stopStreamAndFail(CaptureError error)
{
    QPointer guard(this);
    if (m_stream) {
        // The first error is the one reported; stopping may fail too.
        auto stopped = co_await m_stream->stopCapture();
        if (!guard)
            co_return;
    }
    complete(std::unexpected(CaptureError::failed(error.message())));
}

void QtQuickGIFRecorder::complete(CaptureResult result)
{
    // Delivers at most once, whichever path arrives first.
    if (m_completed)
        return;
    m_completed = true;
    m_tick.cancel();
    if (m_controls)
        m_controls->hide();
    if (m_outline)
        m_outline->hide();
    // Deleting a QPointer that is already null deletes nothing.
    delete m_controls;
    delete m_outline;
    // The stream is released before deliver, which may release this recorder.
    m_stream.reset();
    // May release this recorder.
    deliver(std::move(result));
}

} // namespace glimplet
