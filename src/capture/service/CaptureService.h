#pragma once

#include "analytics/UsageEvent.h"
#include "capture/encoding/CaptureError.h"
#include "capture/service/CaptureEnvironment.h"
#include "capture/service/CaptureOverlayFactory.h"
#include "capture/service/CaptureOverlaySlots.h"
#include "capture/service/CaptureResult.h"
#include "capture/service/RepeatedCaptureSession.h"
#include "capture/service/RepeatedCaptureTarget.h"
#include "core/CaptureItem.h"
#include "core/CaptureMode.h"
#include "platform/files/FileOps.h"
#include "platform/x11/ScreenSource.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <chrono>
#include <expected>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <variant>

class QThreadPool;

namespace glimplet {

class AppSettings;

// The demonstration capture fails with the file system's error or with an encoding failure.
using DemoCaptureError = std::variant<FileError, CaptureError>;
QString message(const DemoCaptureError& error);

// The entry point of the screen capture engine: the captures folder, what it holds, and the captures
// themselves. Lives on the main thread.
class CaptureService : public QObject {
    Q_OBJECT
public:
    // The flows reach the screens, the clock and the rest through `environment`, and show the overlays that
    // `overlays` makes; both outlive the service. `libraryDirectory` replaces the standard captures folder
    // when given.
    CaptureService(AppSettings& settings, CaptureEnvironment environment, CaptureOverlayFactory& overlays,
        std::optional<QString> libraryDirectory = std::nullopt, QObject* parent = nullptr);
    ~CaptureService() override;

    AppSettings& settings() const { return m_settings; }
    std::optional<QString> libraryDirectory() const { return m_libraryDirectory; }

    // The captures folder: the library directory, else "Glimplet/Captures" in the user's data folder
    // ($XDG_DATA_HOME). Not created here.
    QString capturesDirectory() const;
    // Creates the captures folder (and its parents), owner-only, and returns it.
    FileResult<QString> makeCapturesDirectory() const;

    // The image files of the captures folder as new items, newest first, at most `limit` of them. Hidden
    // files (the project files beside captures among them) and other extensions are left out.
    QList<CaptureItem> recentCaptures(qsizetype limit = std::numeric_limits<qsizetype>::max()) const;

    // The extensions, lower case, of the files the library lists.
    static const QStringList& libraryExtensions();

    // Draws the demonstration card and writes it as "Glimplet Demo.png" in the captures folder, replacing
    // an earlier one.
    std::expected<QUrl, DemoCaptureError> makeDemoCapture() const;

    // When a file was made: its birth time where the file system keeps one, else its last modification.
    // Replaceable so that tests can stand for a file system without birth times.
    using BirthTimeReader = std::function<QDateTime(const QFileInfo&)>;
    void setBirthTimeReader(BirthTimeReader reader) { m_birthTime = std::move(reader); }

    // Capture requests. Their flows are in CaptureServiceFlows.cpp and CaptureServiceSessions.cpp.

    const CaptureEnvironment& environment() const { return m_environment; }

    // Starts a capture of `mode`. A single capture reports at most one result; a repeated-capture session
    // reports each shot and ends with one failure. A request superseded by a later one never reports.
    void capture(CaptureMode mode, CaptureCompletion completion);
    // Ends every pending overlay, countdown, scrolling capture and repeated-capture session, reporting to
    // nobody.
    void cancelPendingCapture();

    std::optional<QUuid> activeCaptureID() const { return m_activeCaptureID; }
    std::optional<QUuid> repeatedSessionID() const;
    // The running quick-GIF recording; while there is one every capture is refused.
    QuickGIFRecorder* gifRecorder() const { return m_slots.gifRecorder.get(); }

private:
    struct CaptureRequest;
    using AreaStep = QCoro::Task<> (CaptureService::*)(AreaSelection, QString, CaptureCompletion);

    CaptureCompletion deliveryCallback(std::shared_ptr<const CaptureRequest> request, bool repeated);
    void deliverResult(const CaptureRequest& request, CaptureResult result);
    void deliverRepeatedResult(const CaptureRequest& request, CaptureResult result);
    void recordUsage(const UsageEvent& event) const;
    CaptureOverlayFactory& overlays() const;
    QDateTime now() const;

    // Single captures.
    void startAreaCapture(const QString& destination, const CaptureCompletion& completion);
    void startScrollingSelection(const QString& destination, const CaptureCompletion& completion);
    void startWindowCapture(const QString& destination, const CaptureCompletion& completion);
    void startFullScreenCapture(const QString& destination, const CaptureCompletion& completion);
    void startQuickGIFSelection(const CaptureCompletion& completion);
    using AreaHandler
        = std::function<void(std::weak_ptr<AreaSelectionController>, AreaSelectionController::Result)>;
    void beginAreaSelector(const QString& instruction, bool allowExactSize, bool allowPrecision,
        bool startsRecording, AreaHandler handler);
    void selectArea(AreaHandler handler);
    enum class Countdown { whenTimerIsOn, never };
    void captureSelectedArea(const std::weak_ptr<AreaSelectionController>& selector,
        AreaSelectionController::Result result, const QString& destination,
        const CaptureCompletion& completion, AreaStep next, Countdown countdown = Countdown::whenTimerIsOn);
    void runAfterOptionalCountdown(const CaptureCompletion& failure, std::function<void()> next);
    // What follows a confirmed area: the countdown when `countdown` allows it and the timer is on, else a
    // wait until the selector has left the screen.
    void runAfterAreaSelection(
        const CaptureCompletion& failure, Countdown countdown, std::function<void()> next);
    // Runs `step` once our overlays that were just hidden are off the screen and `pause` has passed for the
    // windows below to repaint, unless the request was replaced meanwhile.
    void runOnceUncovered(std::chrono::milliseconds pause, std::function<void()> step);
    void resumeAfterCountdown(const std::weak_ptr<CaptureCountdownController>& countdown,
        CaptureCountdownController::Result result, const CaptureCompletion& completion,
        std::function<void()> next);
    QCoro::Task<> captureRegion(AreaSelection selection, QString destination, CaptureCompletion completion);
    // The filter and size of a picture of `target`, or why it cannot be taken (`displayGone` when its
    // display is no longer there).
    std::expected<std::pair<ContentFilter, ScreenshotConfiguration>, CaptureError> planShot(
        const RepeatedCaptureTarget& target, const ShareableContent& content, bool excludeOwnApplication,
        const QString& displayGone) const;
    // Takes the picture; `known` is a window list read a moment ago with nothing shown or waited for since,
    // which saves reading it again.
    QCoro::Task<> takeShot(RepeatedCaptureTarget target, bool excludeOwnApplication, QString displayGone,
        QString destination, CaptureCompletion completion,
        std::optional<ShareableContent> known = std::nullopt);
    QCoro::Task<> startScrollingCapture(
        AreaSelection selection, QString destination, CaptureCompletion completion);
    void writeCapturedImage(ScreenResult<QImage> image, qreal scale, const QString& destination,
        const CaptureCompletion& completion);
    ContentFilter displayContentFilter(
        const ShareableDisplay& display, const ShareableContent& content, bool excludeOwnApplication) const;

    QCoro::Task<> chooseWindow(std::function<void(WindowSelectionController::Result)> handler);
    QCoro::Task<> captureChosenWindow(
        WindowSelectionController::Result pick, QString destination, CaptureCompletion completion);

    QCoro::Task<std::optional<quint32>> chooseDisplay(
        ShareableContent content, std::optional<QUuid> expected);
    // The display to capture, and the window list read to choose it when no picker was shown (one display):
    // then nothing has changed on screen since and the picture can use it.
    struct ChosenDisplay {
        quint32 displayID = 0;
        std::optional<ShareableContent> content;
    };
    QCoro::Task<std::optional<ChosenDisplay>> chooseFullScreenDisplay(
        std::optional<QUuid> expected, CaptureCompletion completion);
    QCoro::Task<> captureFullScreen(
        std::optional<QUuid> expected, CaptureCompletion completion, QString destination);

    void handleGIFSelection(const std::weak_ptr<AreaSelectionController>& selector,
        AreaSelectionController::Result result, QUuid requestID, const CaptureCompletion& completion);
    void startQuickGIF(QUuid requestID, const CaptureCompletion& completion, const AreaSelection& selection);

    // Repeated-capture sessions: the target is chosen here, the session takes the shots.
    void startRepeatedCapture(CaptureMode mode, const CaptureCompletion& completion);
    QCoro::Task<> startRepeatedFullScreen(std::optional<QUuid> expected, CaptureCompletion completion);
    void beginRepeatedSession(const RepeatedCaptureTarget& target, const CaptureCompletion& completion);

    CaptureEnvironment m_environment;
    CaptureOverlayFactory& m_overlays;
    CaptureOverlaySlots m_slots;
    std::shared_ptr<RepeatedCaptureSession> m_repeatedSession;
    std::optional<QUuid> m_activeCaptureID;

private:
    AppSettings& m_settings;
    std::optional<QString> m_libraryDirectory;
    BirthTimeReader m_birthTime;
    // Threads that help encode captures, kept between captures (they end after a while without work).
    std::unique_ptr<QThreadPool> m_encoders;
};

} // namespace glimplet
