#pragma once

#include "characters/camera/CharacterCaptureStep.h"
#include "characters/camera/CharacterFrameObservation.h"
#include "platform/async/Clock.h"
#include "platform/async/Timer.h"
#include "platform/camera/CameraBackend.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <memory>
#include <optional>

namespace glimplet {

class FaceAnalyzer;
class SerialQueue;
class UserDefaults;

// The guided camera: walks the user through eight shots (five expressions, a turn to each side, a relaxed
// last look). For each step it waits until a few analysed frames show the user framed, counts down 3-2-1 and
// keeps the newest frame; after the last shot the straight-faced first shot is the reference photo.
//
// Frames from the backend are analysed on a worker thread, at most one every 0.3 s and never more than one
// at a time; the results come back to the main thread, where everything else runs.
class GuidedCharacterCamera final : public QObject {
    Q_OBJECT
public:
    // The services must outlive the model. `defaults` is only read ("Glimplet.characterCamera").
    GuidedCharacterCamera(CameraBackend& backend, FaceAnalyzer& analyzer, UserDefaults& defaults,
        Clock& clock, Timer& timer, QObject* parent = nullptr);
    ~GuidedCharacterCamera() override;

    // A model on the system's cameras, OpenCV's face analysis, the standard defaults and the real clock;
    // it owns its backend and analyser. Works without any camera: it then says so in `message`.
    static std::unique_ptr<GuidedCharacterCamera> makeSystem(QObject* parent = nullptr);

    static constexpr auto kSettleTime = std::chrono::milliseconds(2500);
    static constexpr auto kSampleInterval = std::chrono::milliseconds(300);
    static constexpr int kStableFramesForCountdown = 3;
    static inline const QString kCameraDefaultsKey = QStringLiteral("Glimplet.characterCamera");

    CameraBackend& backend() const { return m_backend; }

    // Published state; `changed` follows every change.
    CharacterCaptureStep current() const { return m_current; }
    const QSet<CharacterCaptureStep>& completed() const { return m_completed; }
    bool started() const { return m_started; }
    bool captureActive() const { return m_captureActive; }
    bool ready() const { return m_ready; }
    bool finished() const { return m_finished; }
    const QString& message() const { return m_message; }
    std::optional<int> countdown() const { return m_countdown; }
    const std::optional<QImage>& finalPhoto() const { return m_finalPhoto; }
    const QHash<CharacterCaptureStep, QImage>& snapshots() const { return m_snapshots; }
    const QList<CameraDevice>& devices() const { return m_devices; }
    const QString& selectedDeviceID() const { return m_selectedDeviceID; }

    // Internal state the panel and tests read.
    const std::optional<QImage>& latest() const { return m_latest; }
    const std::optional<CharacterFrameObservation>& observation() const { return m_observation; }
    int stableFrames() const { return m_stableFrames; }
    std::optional<double> firstTurn() const { return m_firstTurn; }
    bool hasCountdownTask() const { return m_countdownTask.has_value(); }
    bool countdownRequiresFraming() const { return m_countdownRequiresFraming; }

    // Asks for access, sets the session up once and runs it. Failures end in `message`.
    void start();
    // For good: later answers and frames change nothing.
    void stop();
    void beginCapture();
    void retakeLast();
    void startCountdown(bool requiresFraming);
    void cancelCountdown();
    void refreshDevices();

    // A camera frame, on the main thread: analysed unless one was analysed within 0.3 s or one is still
    // being analysed.
    void analyzeFrame(const QImage& frame);
    // An analysed frame: keeps it and takes the per-frame decision.
    void handleFrame(const QImage& frame, const CharacterFrameObservation& observation);

Q_SIGNALS:
    void changed();
    // `finished` went from false to true.
    void photoFinished();

private:
    struct CountdownTask {
        quint64 id = 0;
        CharacterCaptureStep step = CharacterCaptureStep::neutral;
        bool requiresFraming = true;
        TimerHandle pending;
    };

    void answerAccess(bool granted);
    std::optional<QString> configure();
    void announceStep();
    void countdownTick(quint64 id, int value);
    void capturePhoto(const QImage& image);
    void beginStep(CharacterCaptureStep step);
    void setMessage(const QString& text);

    // Set by makeSystem only; declared first so that it outlives everything that uses it.
    std::unique_ptr<FaceAnalyzer> m_ownedAnalyzer;
    CameraBackend& m_backend;
    FaceAnalyzer& m_analyzer;
    UserDefaults& m_defaults;
    Clock& m_clock;
    Timer& m_timer;
    std::unique_ptr<SerialQueue> m_analysisQueue;

    CharacterCaptureStep m_current = CharacterCaptureStep::neutral;
    QSet<CharacterCaptureStep> m_completed;
    bool m_started = false;
    bool m_captureActive = false;
    bool m_ready = false;
    bool m_finished = false;
    QString m_message = QStringLiteral("Look at the camera, then start.");
    std::optional<int> m_countdown;
    std::optional<QImage> m_finalPhoto;
    QHash<CharacterCaptureStep, QImage> m_snapshots;
    QList<CameraDevice> m_devices;
    QString m_selectedDeviceID;

    std::optional<QImage> m_latest;
    std::optional<CharacterFrameObservation> m_observation;
    int m_stableFrames = 0;
    std::optional<double> m_firstTurn;
    Clock::SteadyTime m_stepBegan;
    std::optional<CountdownTask> m_countdownTask;
    quint64 m_nextCountdownID = 1;
    bool m_countdownRequiresFraming = true;
    bool m_configured = false;
    bool m_stopped = false;
    std::optional<Clock::SteadyTime> m_lastSample;
    bool m_analysing = false;
};

} // namespace glimplet
