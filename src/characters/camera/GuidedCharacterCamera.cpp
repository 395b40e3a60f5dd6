/*
 * Runs the guided capture on the main thread, with face analysis on a serial worker queue. The
 * backend's device, frame and failure signals feed refreshDevices, analyzeFrame and the message.
 * start asks for access asynchronously, and answerAccess sets the session up once and runs it.
 * Each sampled frame is analysed off-thread and returned to handleFrame, which counts framed
 * frames and starts a countdown; countdownTick beats through the Timer and capturePhoto advances
 * the step until the relaxed shot finishes the run. After stop, later access answers, failures and
 * frames change nothing.
 */
#include "characters/camera/GuidedCharacterCamera.h"

#include "characters/camera/FaceAnalyzer.h"
#include "characters/camera/OpenCvFaceAnalyzer.h"
#include "characters/service/AvatarCaptureError.h"
#include "platform/async/SerialQueue.h"
#include "platform/camera/QtCameraBackend.h"
#include "platform/defaults/UserDefaults.h"

#include <QPointer>

namespace glimplet {

namespace {

const QString kAccessRefused
    = QStringLiteral("Camera access is off. Enable it in System Settings, or use Upload a photo.");
const QString kReady = QStringLiteral("Ready when you are.");
const QString kOneFace
    = QStringLiteral("Keep one face in view. The countdown will begin when you are ready.");
const QString kAngleGood = QStringLiteral("That angle looks good. Hold still.");
const QString kFramed = QStringLiteral("You are framed. Hold still.");
const QString kPhotosReady = QStringLiteral("Photos ready.");

// startCountdown shows 3 at once, so the ticks for 2, 1 and 0 fall at 1, 2 and 3 seconds, and the
// capture comes at 3 s.
constexpr auto kCountdownBeat = std::chrono::seconds(1);

} // namespace

GuidedCharacterCamera::GuidedCharacterCamera(CameraBackend& backend, FaceAnalyzer& analyzer,
    UserDefaults& defaults, Clock& clock, Timer& timer, QObject* parent)
    : QObject(parent)
    , m_backend(backend)
    , m_analyzer(analyzer)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_timer(timer)
    , m_analysisQueue(std::make_unique<SerialQueue>(QStringLiteral("Glimplet.character.camera.analysis")))
    , m_stepBegan(clock.now())
{
    // Fills the device list and selection before any backend signal is connected, so they are
    // valid right after construction.
    refreshDevices();
    connect(&m_backend, &CameraBackend::devicesChanged, this, &GuidedCharacterCamera::refreshDevices);
    connect(&m_backend, &CameraBackend::frameArrived, this, &GuidedCharacterCamera::analyzeFrame);
    // Once stopped, late backend failures no longer replace the message.
    connect(&m_backend, &CameraBackend::failed, this, [this](const QString& text) {
        if (!m_stopped)
            setMessage(text);
    });
}

GuidedCharacterCamera::~GuidedCharacterCamera()
{
    // Cancels any pending countdown timer before the members it calls back into are destroyed.
    cancelCountdown();
    // Runs what is queued, then joins: no analysis outlives the analyser it uses.
    m_analysisQueue.reset();
}

std::unique_ptr<GuidedCharacterCamera> GuidedCharacterCamera::makeSystem(QObject* parent)
{
    auto analyzer = std::make_unique<OpenCvFaceAnalyzer>();
    auto* backend = new QtCameraBackend();
    auto camera = std::make_unique<GuidedCharacterCamera>(
        *backend, *analyzer, UserDefaults::standard(), Clock::system(), Timer::system(), parent);
    // A child, so it goes after the model, which never touches it on the way out.
    backend->setParent(camera.get());
    // The model has referenced the analyser since construction; only its ownership moves here.
    camera->m_ownedAnalyzer = std::move(analyzer);
    return camera;
}

// Keeps the current selection while it is still listed, else the stored choice, else the first
// device, else empty. With devices [a, b], a vanished selection and a stored "z", the result is a.
void GuidedCharacterCamera::refreshDevices()
{
    m_devices = m_backend.devices();
    const auto has = [this](const QString& id) {
        return std::any_of(
            m_devices.begin(), m_devices.end(), [&](const CameraDevice& device) { return device.id == id; });
    };
    if (!has(m_selectedDeviceID)) {
        const QString first = m_devices.isEmpty() ? QString() : m_devices.first().id;
        m_selectedDeviceID = m_defaults.string(kCameraDefaultsKey).value_or(first);
        if (!has(m_selectedDeviceID))
            m_selectedDeviceID = first;
    }
    Q_EMIT changed();
}

void GuidedCharacterCamera::start()
{
    // A QPointer guards the callback, so an answer arriving after the model is destroyed is
    // dropped.
    m_backend.requestAccess([self = QPointer(this)](bool granted) {
        if (self)
            self->answerAccess(granted);
    });
}

void GuidedCharacterCamera::answerAccess(bool granted)
{
    if (m_stopped)
        return;
    if (!granted) {
        setMessage(kAccessRefused);
        return;
    }
    // m_configured stays false after a failure, so the next start tries again; after a success, a
    // restart only runs the session.
    if (!m_configured) {
        if (std::optional<QString> failure = configure()) {
            setMessage(*failure);
            return;
        }
        m_configured = true;
    }
    m_backend.startRunning();
    m_started = true;
    m_ready = true;
    setMessage(kReady);
}

// Returns the text to show on failure, or nullopt on success. The selected device is used if still
// listed, else the backend's default. A platform message is preferred over the generic one.
std::optional<QString> GuidedCharacterCamera::configure()
{
    refreshDevices();
    QString cameraID;
    for (const CameraDevice& device : m_devices) {
        if (device.id == m_selectedDeviceID) {
            cameraID = device.id;
            break;
        }
    }
    if (cameraID.isEmpty()) {
        const std::optional<CameraDevice> fallback = m_backend.defaultDevice();
        if (!fallback)
            return glimplet::message(AvatarCaptureError::cameraUnavailable);
        cameraID = fallback->id;
    }
    const std::expected<void, CameraSetupFailure> configured = m_backend.configure(cameraID);
    if (!configured) {
        if (configured.error().platformMessage.isEmpty())
            return glimplet::message(AvatarCaptureError::cameraConfigurationFailed);
        return configured.error().platformMessage;
    }
    return std::nullopt;
}

void GuidedCharacterCamera::stop()
{
    // Nothing ever clears m_stopped.
    m_stopped = true;
    m_ready = false;
    cancelCountdown();
    m_backend.stopRunning();
    Q_EMIT changed();
}

void GuidedCharacterCamera::announceStep()
{
    cancelCountdown();
    setMessage(prompt(m_current));
}

// Each step restarts the settle time and the stable-frame count, and cancels any countdown left
// from the previous step.
void GuidedCharacterCamera::beginStep(CharacterCaptureStep step)
{
    m_current = step;
    m_stableFrames = 0;
    m_stepBegan = m_clock.now();
    announceStep();
}

void GuidedCharacterCamera::beginCapture()
{
    // Does nothing until access was granted and the session is running.
    if (!m_started)
        return;
    m_captureActive = true;
    m_completed.clear();
    m_snapshots.clear();
    m_finalPhoto.reset();
    m_finished = false;
    m_firstTurn.reset();
    beginStep(CharacterCaptureStep::neutral);
}

// Redoes only the relaxed shot and keeps the other snapshots and the recorded first turn, so the
// final photo is the neutral shot again.
void GuidedCharacterCamera::retakeLast()
{
    m_finished = false;
    m_finalPhoto.reset();
    m_completed.remove(CharacterCaptureStep::relaxed);
    m_captureActive = true;
    beginStep(CharacterCaptureStep::relaxed);
}

void GuidedCharacterCamera::startCountdown(bool requiresFraming)
{
    // Only one countdown runs at a time; a second call while one runs is ignored.
    if (m_countdownTask)
        return;
    m_countdownRequiresFraming = requiresFraming;
    m_countdown = 3;
    // The id lets countdownTick ignore timers from a cancelled countdown; the step lets it see
    // that the run moved on.
    m_countdownTask = CountdownTask { m_nextCountdownID++, m_current, requiresFraming, {} };
    Q_EMIT changed();
    countdownTick(m_countdownTask->id, 3);
}

void GuidedCharacterCamera::countdownTick(quint64 id, int value)
{
    // A cancelled countdown's last timer may still fire; it is no longer the running task then.
    if (!m_countdownTask || m_countdownTask->id != id)
        return;
    const CountdownTask& task = *m_countdownTask;
    if (value > 0) {
        if (m_current != task.step || !m_captureActive)
            return;
        m_countdown = value;
        Q_EMIT changed();
        m_countdownTask->pending
            = m_timer.schedule(kCountdownBeat, this, [this, id, value] { countdownTick(id, value - 1); });
        return;
    }
    // A button-started countdown (requiresFraming false) captures whatever the face shows; a
    // framing one checks the latest observation again at zero.
    const bool framed = !task.requiresFraming
        || (m_observation && satisfiesFraming(*m_observation, task.step, m_firstTurn));
    // Without any analysed frame in m_latest there is nothing to keep, so the countdown is
    // cancelled instead.
    if (m_current == task.step && m_captureActive && m_latest && framed) {
        m_countdownTask.reset();
        m_countdown.reset();
        capturePhoto(*m_latest);
        return;
    }
    cancelCountdown();
}

void GuidedCharacterCamera::cancelCountdown()
{
    if (m_countdownTask)
        m_countdownTask->pending.cancel();
    // Emits only if something visible changes; resetting m_countdownRequiresFraming from false to
    // true counts as a change.
    const bool wasShown = m_countdownTask || m_countdown || !m_countdownRequiresFraming;
    m_countdownTask.reset();
    m_countdown.reset();
    m_countdownRequiresFraming = true;
    if (wasShown)
        Q_EMIT changed();
}

void GuidedCharacterCamera::capturePhoto(const QImage& image)
{
    cancelCountdown();
    m_snapshots.insert(m_current, image);
    m_completed.insert(m_current);
    // The yaw of the left shot is kept and passed to satisfiesFraming for the later steps.
    if (m_current == CharacterCaptureStep::left)
        m_firstTurn = m_observation ? m_observation->yaw : std::nullopt;
    if (m_current == CharacterCaptureStep::relaxed) {
        // The neutral snapshot becomes the reference photo; the relaxed image is used only if
        // neutral is missing.
        m_finalPhoto = m_snapshots.value(CharacterCaptureStep::neutral, image);
        m_finished = true;
        m_captureActive = false;
        setMessage(kPhotosReady);
        Q_EMIT photoFinished();
        return;
    }
    beginStep(*nextStep(m_current));
}

void GuidedCharacterCamera::analyzeFrame(const QImage& frame)
{
    // m_analysing keeps at most one frame in flight; frames arriving meanwhile are dropped, not
    // queued.
    if (m_stopped || m_analysing || frame.isNull())
        return;
    const Clock::SteadyTime now = m_clock.now();
    // The sample time is set when a frame is posted. After a sample at 0 s, frames at 0.25 s and
    // 0.3 s are dropped and one at 0.31 s is taken.
    if (m_lastSample && now - *m_lastSample <= kSampleInterval)
        return;
    m_lastSample = now;
    m_analysing = true;
    // The worker gets the analyser pointer, not the model; the destructor joins the queue before
    // the analyser goes.
    FaceAnalyzer* analyzer = &m_analyzer;
    m_analysisQueue->post([self = QPointer(this), analyzer, frame] {
        const CharacterFrameObservation observation = analyzer->observe(frame);
        // The result is queued to the model's thread; if the model is gone by then, it is dropped.
        QMetaObject::invokeMethod(
            self.data(),
            [self, frame, observation] {
                if (!self)
                    return;
                self->m_analysing = false;
                self->handleFrame(frame, observation);
            },
            Qt::QueuedConnection);
    });
}

void GuidedCharacterCamera::handleFrame(const QImage& frame, const CharacterFrameObservation& observation)
{
    // Frames outside an active, unfinished run are not stored.
    if (!m_ready || !m_captureActive || m_finished)
        return;
    m_latest = frame;
    m_observation = observation;
    // For the first 2.5 s of each step the frame is only kept; no count or message changes.
    if (m_clock.now() - m_stepBegan <= kSettleTime) {
        Q_EMIT changed();
        return;
    }
    // A frame without exactly one face breaks the streak and cancels only a framing countdown; a
    // button countdown runs on.
    if (observation.faceCount != 1) {
        m_stableFrames = 0;
        if (m_countdownRequiresFraming)
            cancelCountdown();
        setMessage(kOneFace);
        return;
    }
    if (satisfiesFraming(observation, m_current, m_firstTurn)) {
        ++m_stableFrames;
        if (m_countdownTask) {
            Q_EMIT changed();
            return;
        }
        const bool turning
            = m_current == CharacterCaptureStep::left || m_current == CharacterCaptureStep::right;
        setMessage(turning ? kAngleGood : kFramed);
        // Samples are more than 0.3 s apart, so the third framed frame comes over 0.6 s after the
        // first.
        if (m_stableFrames >= kStableFramesForCountdown)
            startCountdown(true);
        return;
    }
    // A frame that fails framing restarts the count and repeats the step's prompt.
    m_stableFrames = 0;
    if (m_countdownRequiresFraming)
        cancelCountdown();
    setMessage(prompt(m_current));
}

void GuidedCharacterCamera::setMessage(const QString& text)
{
    m_message = text;
    Q_EMIT changed();
}

} // namespace glimplet
