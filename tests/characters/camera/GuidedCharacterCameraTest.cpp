
/*
 * Drives GuidedCharacterCamera through FakeCameraRig, whose backend, clock, timer, analyzer and
 * defaults the fixture inherits, so each test steers hardware and time by hand. The clock governs
 * the settling time after a step begins and the pace of frame analysis, while the timer governs
 * the three-second countdown. A shot needs a fixed order: start the camera and wait for it, begin
 * capture, let the step settle, feed three framed frames to open the countdown, then advance the
 * timer three seconds, which stores the latest frame and moves to the next step. Parametrised
 * suites cover start failures and the choice of device.
 */
#include "support/FakeCameraRig.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;
using Step = CharacterCaptureStep;

// Used as the bounds of every observation here, so the tests vary only the face count and the yaw.
const QRectF kCentredFace(0.35, 0.4, 0.3, 0.3);
// Shown when a frame holds more than one face, even while a countdown runs or settling has just
// ended.
const QString kOneFace
    = QStringLiteral("Keep one face in view. The countdown will begin when you are ready.");

// A frame that passes the framing test for `step`, given that the left shot was turned to +0.3.
CharacterFrameObservation framedFor(Step step)
{
    // Left and right take opposite yaw signs because the right turn must go the other way from the
    // recorded left turn; every other step wants yaw 0.
    if (step == Step::left)
        return { 1, kCentredFace, 0.3 };
    if (step == Step::right)
        return { 1, kCentredFace, -0.3 };
    return { 1, kCentredFace, 0.0 };
}

QImage frameColoured(Qt::GlobalColor colour)
{
    // Tiny frames suffice: the tests tell stored shots apart only by their fill colour.
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class GuidedCharacterCameraTest : public testing::Test, protected FakeCameraRig {
protected:
    GuidedCharacterCameraTest() { camera = makeCamera(); }

    void startCamera()
    {
        camera->start();
        // start() finishes asynchronously after the access answer, so poll for up to two seconds
        // instead of checking at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return camera->started(); }, 2000));
    }

    // Past the settling time of the step that just began.
    void settle() { clock.advance(2501ms); }

    // Three framed frames, then the three seconds of the countdown: the shot of the current step.
    void takeFramedShot(const QImage& frame)
    {
        // Read before the shot, because the shot itself advances current().
        const Step step = camera->current();
        settle();
        for (int i = 0; i < 3; ++i)
            camera->handleFrame(frame, framedFor(step));
        // The third framed frame must open the countdown at 3; the raw step value names the
        // failing step.
        ASSERT_EQ(camera->countdown(), 3) << rawValue(step);
        // Three timer seconds run the countdown out, which stores the shot and advances the step.
        timer.advance(3s);
    }

    std::unique_ptr<GuidedCharacterCamera> camera;
};

TEST_F(GuidedCharacterCameraTest, startsOnceAccessIsGranted)
{
    EXPECT_EQ(camera->message(), QStringLiteral("Look at the camera, then start."));
    startCamera();
    EXPECT_TRUE(camera->ready());
    EXPECT_EQ(camera->message(), QStringLiteral("Ready when you are."));
    // With nothing overridden, the rig's default camera is the one configured.
    EXPECT_EQ(backend.configuredIDs, QStringList { QStringLiteral("cam-1") });
    EXPECT_EQ(backend.startCount, 1);

    // A configured session is only started again.
    camera->start();
    // The second start is asynchronous too; the session is started again without a second
    // configuration, so configuredIDs keeps one entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.startCount == 2; }, 2000));
    EXPECT_EQ(backend.configuredIDs.size(), 1);
}

struct StartFailureCase {
    const char* name;
    bool granted;
    QList<CameraDevice> cameras;
    // False removes the backend's default camera, which with an empty list makes the no-camera
    // case.
    bool hasDefault;
    // An empty failure yields the generic message; one that carries text has that text shown
    // unchanged.
    std::optional<CameraSetupFailure> setupFailure;
    QString message;
};

class StartFailures : public GuidedCharacterCameraTest,
                      public testing::WithParamInterface<StartFailureCase> { };

TEST_P(StartFailures, leaveTheReasonAndNoSession)
{
    const StartFailureCase& c = GetParam();
    backend.accessGranted = c.granted;
    backend.cameras = c.cameras;
    if (!c.hasDefault)
        backend.defaultCamera.reset();
    backend.setupFailure = c.setupFailure;
    camera->start();
    // The failure is reported asynchronously, so wait for the expected message; the case name
    // labels a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->message() == c.message; }, 2000)) << c.name;
    EXPECT_FALSE(camera->started());
    EXPECT_FALSE(camera->ready());
    EXPECT_EQ(backend.startCount, 0);
    // After a failed start, beginCapture must not open a run.
    camera->beginCapture();
    EXPECT_FALSE(camera->captureActive()) << "a run needs a started camera";
}

INSTANTIATE_TEST_SUITE_P(Camera, StartFailures,
    testing::Values(
        StartFailureCase { "access refused", false, {}, true, {},
            QStringLiteral("Camera access is off. Enable it in System Settings, or use Upload a photo.") },
        StartFailureCase { "no camera", true, {}, false, {}, QStringLiteral("No camera is available.") },
        StartFailureCase { "camera cannot be wired", true, { { "a", "A" } }, true, CameraSetupFailure {},
            QStringLiteral("Glimplet could not start the camera.") },
        StartFailureCase { "platform refuses the camera", true, { { "a", "A" } }, true,
            CameraSetupFailure { QStringLiteral("The device is busy.") },
            QStringLiteral("The device is busy.") }));

TEST_F(GuidedCharacterCameraTest, stopWhileAccessIsAskedStartsNothing)
{
    // Leaves the access request unanswered so that stop() lands while it is pending.
    backend.holdAccessAnswer = true;
    camera->start();
    camera->stop();
    // The grant arrives after the stop and must neither configure nor start a session.
    backend.heldAnswer(true);
    EXPECT_FALSE(camera->started());
    EXPECT_EQ(backend.startCount, 0);
    EXPECT_TRUE(backend.configuredIDs.isEmpty());
}

TEST_F(GuidedCharacterCameraTest, eightFramedStepsFinishWithTheNeutralShot)
{
    QSignalSpy finished(camera.get(), &GuidedCharacterCamera::photoFinished);
    startCamera();
    camera->beginCapture();
    ASSERT_EQ(camera->message(), prompt(Step::neutral));
    // Each step gets its own colour so its snapshot can be matched afterwards.
    for (Step step : kCharacterCaptureSteps) {
        ASSERT_EQ(camera->current(), step);
        EXPECT_EQ(camera->message(), prompt(step));
        // The colour is Qt::red offset by the step's raw value; the neutral shot is later expected
        // to be red.
        takeFramedShot(frameColoured(static_cast<Qt::GlobalColor>(Qt::red + rawValue(step))));
        EXPECT_TRUE(camera->completed().contains(step));
    }
    EXPECT_TRUE(camera->finished());
    EXPECT_FALSE(camera->captureActive());
    EXPECT_EQ(camera->message(), QStringLiteral("Photos ready."));
    // Recorded from the left shot, whose framed yaw is +0.3.
    EXPECT_EQ(camera->firstTurn(), 0.3);
    EXPECT_EQ(camera->snapshots().size(), 8);
    ASSERT_TRUE(camera->finalPhoto());
    EXPECT_EQ(*camera->finalPhoto(), frameColoured(Qt::red)) << "the reference photo is the neutral shot";
    EXPECT_EQ(finished.count(), 1);

    // A finished run ignores frames.
    const QImage before = *camera->latest();
    camera->handleFrame(frameColoured(Qt::white), framedFor(Step::relaxed));
    EXPECT_EQ(*camera->latest(), before);

    // A retake goes back to the last step only and finishes again with the neutral shot.
    camera->retakeLast();
    EXPECT_EQ(camera->current(), Step::relaxed);
    EXPECT_TRUE(camera->captureActive());
    EXPECT_FALSE(camera->finalPhoto());
    EXPECT_EQ(camera->completed().size(), 7);
    takeFramedShot(frameColoured(Qt::white));
    // The reference photo stays the neutral shot while the relaxed snapshot becomes the white
    // retake, and photoFinished fires a second time.
    EXPECT_EQ(*camera->finalPhoto(), frameColoured(Qt::red));
    EXPECT_EQ(camera->snapshots().value(Step::relaxed), frameColoured(Qt::white));
    EXPECT_EQ(finished.count(), 2);
}

TEST_F(GuidedCharacterCameraTest, countdownShowsThreeTwoOneAndShootsAfterThreeSeconds)
{
    startCamera();
    camera->beginCapture();
    settle();
    camera->handleFrame(frameColoured(Qt::red), framedFor(Step::neutral));
    camera->handleFrame(frameColoured(Qt::red), framedFor(Step::neutral));
    // Two framed frames only change the message; the countdown needs a third.
    EXPECT_FALSE(camera->countdown()) << "two framed frames are not enough";
    EXPECT_EQ(camera->message(), QStringLiteral("You are framed. Hold still."));
    camera->handleFrame(frameColoured(Qt::red), framedFor(Step::neutral));
    EXPECT_EQ(camera->countdown(), 3);
    // The number drops once per whole timer second: 999 ms after a tick it still reads 2, and 1 ms
    // more gives 1.
    timer.advance(1s);
    EXPECT_EQ(camera->countdown(), 2);
    timer.advance(999ms);
    EXPECT_EQ(camera->countdown(), 2);
    timer.advance(1ms);
    EXPECT_EQ(camera->countdown(), 1);
    // A frame arriving mid-countdown becomes the shot: the camera keeps the latest frame, not the
    // one that opened the countdown.
    camera->handleFrame(frameColoured(Qt::blue), framedFor(Step::neutral));
    timer.advance(1s);
    EXPECT_EQ(camera->current(), Step::smile);
    EXPECT_EQ(camera->snapshots().value(Step::neutral), frameColoured(Qt::blue)) << "the last frame is kept";
    EXPECT_FALSE(camera->countdown());
    EXPECT_FALSE(camera->hasCountdownTask());
}

TEST_F(GuidedCharacterCameraTest, framesOfTheSettlingTimeAreKeptButDoNotCount)
{
    startCamera();
    camera->beginCapture();
    clock.advance(2500ms); // not more than the settling time
    // Two-face frames inside the settling time are stored as latest but leave the prompt and the
    // stable count untouched.
    for (int i = 0; i < 5; ++i)
        camera->handleFrame(frameColoured(Qt::green), { 2, kCentredFace, 0.0 });
    EXPECT_EQ(camera->message(), prompt(Step::neutral));
    EXPECT_EQ(camera->stableFrames(), 0);
    EXPECT_EQ(*camera->latest(), frameColoured(Qt::green));
    // One millisecond past 2500 ms the settling is over, and the same frame now draws the one-face
    // message.
    clock.advance(1ms);
    camera->handleFrame(frameColoured(Qt::green), { 2, kCentredFace, 0.0 });
    EXPECT_EQ(camera->message(), kOneFace);
}

TEST_F(GuidedCharacterCameraTest, aFailingFrameCancelsTheFramedCountdownButNotTheButtons)
{
    startCamera();
    camera->beginCapture();
    settle();
    for (int i = 0; i < 3; ++i)
        camera->handleFrame(frameColoured(Qt::red), framedFor(Step::neutral));
    ASSERT_TRUE(camera->countdown());
    // A yaw of 0.5 fails the neutral framing test; one such frame cancels the automatic countdown
    // and resets the stable count.
    camera->handleFrame(frameColoured(Qt::red), { 1, kCentredFace, 0.5 }); // turned away
    EXPECT_FALSE(camera->countdown());
    EXPECT_FALSE(camera->hasCountdownTask());
    EXPECT_EQ(camera->stableFrames(), 0);
    EXPECT_EQ(camera->message(), prompt(Step::neutral));
    timer.advance(5s);
    EXPECT_TRUE(camera->completed().isEmpty());

    // The button's countdown runs through failing frames and two-face frames, and shoots anyway.
    camera->startCountdown(false);
    camera->startCountdown(true); // ignored while one runs
    EXPECT_FALSE(camera->countdownRequiresFraming());
    camera->handleFrame(frameColoured(Qt::red), { 1, kCentredFace, 0.5 });
    camera->handleFrame(frameColoured(Qt::yellow), { 2, kCentredFace, 0.0 });
    // The message still follows each frame's check while the countdown keeps running.
    EXPECT_EQ(camera->message(), kOneFace);
    EXPECT_EQ(camera->countdown(), 3);
    timer.advance(3s);
    // The last frame seen, the yellow two-face one, is the shot.
    EXPECT_EQ(camera->snapshots().value(Step::neutral), frameColoured(Qt::yellow));
    EXPECT_EQ(camera->current(), Step::smile);
    // Requiring framing is the default again for the next step.
    EXPECT_TRUE(camera->countdownRequiresFraming());
}

TEST_F(GuidedCharacterCameraTest, theButtonsCountdownNeedsAFrame)
{
    startCamera();
    camera->beginCapture();
    // No frame has been handled since capture began, so the countdown ends with no shot, no number
    // and no task left.
    camera->startCountdown(false);
    timer.advance(3s);
    EXPECT_TRUE(camera->completed().isEmpty());
    EXPECT_FALSE(camera->countdown());
    EXPECT_FALSE(camera->hasCountdownTask());
}

TEST_F(GuidedCharacterCameraTest, stoppingEndsTheCountdownAndKeepsTheShots)
{
    startCamera();
    camera->beginCapture();
    takeFramedShot(frameColoured(Qt::red));
    // The second step's countdown is opened by three framed frames before the stop.
    settle();
    for (int i = 0; i < 3; ++i)
        camera->handleFrame(frameColoured(Qt::red), framedFor(Step::smile));
    camera->stop();
    EXPECT_FALSE(camera->ready());
    EXPECT_FALSE(camera->countdown());
    EXPECT_EQ(backend.stopCount, 1);
    // Timer time after the stop shoots nothing; completed() still holds only the neutral shot.
    timer.advance(5s);
    EXPECT_EQ(camera->completed().size(), 1);
    // stop() stops the backend session but leaves the run open, so started() and captureActive()
    // stay true.
    EXPECT_TRUE(camera->started());
    EXPECT_TRUE(camera->captureActive());
}

TEST_F(GuidedCharacterCameraTest, aLeftShotWithoutYawLeavesTheRightStepToTheButton)
{
    startCamera();
    camera->beginCapture();
    // Five shots reach the left step.
    for (int i = 0; i < 5; ++i)
        takeFramedShot(frameColoured(Qt::red));
    ASSERT_EQ(camera->current(), Step::left);
    camera->startCountdown(false);
    // A face with no yaw: the button's countdown still shoots it, so no first turn is recorded.
    camera->handleFrame(frameColoured(Qt::red), { 1, kCentredFace, std::nullopt });
    timer.advance(3s);
    ASSERT_EQ(camera->current(), Step::right);
    EXPECT_EQ(camera->firstTurn(), std::nullopt);
    settle();
    // With no recorded left turn, neither yaw sign passes the right step, so the stable count
    // stays 0 and only the button can take that shot.
    for (double yaw : { -0.3, 0.3, -0.3, 0.3 })
        camera->handleFrame(frameColoured(Qt::red), { 1, kCentredFace, yaw });
    EXPECT_EQ(camera->stableFrames(), 0);
    EXPECT_EQ(camera->message(), prompt(Step::right));
}

TEST_F(GuidedCharacterCameraTest, aRightTurnMustGoTheOtherWayFromTheLeftShot)
{
    startCamera();
    camera->beginCapture();
    // Six shots, the left one at +0.3, reach the right step.
    for (int i = 0; i < 6; ++i)
        takeFramedShot(frameColoured(Qt::red));
    ASSERT_EQ(camera->current(), Step::right);
    settle();
    // The same sign as the left turn is rejected and the prompt stays.
    camera->handleFrame(frameColoured(Qt::red), { 1, kCentredFace, 0.3 });
    EXPECT_EQ(camera->message(), prompt(Step::right));
    // The opposite sign passes and draws the framed-angle message.
    camera->handleFrame(frameColoured(Qt::red), { 1, kCentredFace, -0.3 });
    EXPECT_EQ(camera->message(), QStringLiteral("That angle looks good. Hold still."));
}

TEST_F(GuidedCharacterCameraTest, cameraFramesAreAnalysedAtMostEveryThreeTenthsOfASecond)
{
    analyzer.setAnswer({ 1, kCentredFace, 0.0 });
    startCamera();
    camera->beginCapture();
    // Plays a frame through the backend; a dropped frame (no new analyzer call) gets a short wait,
    // then up to 500 ms is given for latest() to show the frame.
    const auto deliver = [&](Qt::GlobalColor colour) {
        const int before = analyzer.calls;
        backend.play(frameColoured(colour));
        if (analyzer.calls == before)
            QTest::qWait(20);
        QTest::qWaitFor([&] { return camera->latest() && *camera->latest() == frameColoured(colour); }, 500);
    };
    deliver(Qt::red); // the first frame is always analysed
    EXPECT_EQ(analyzer.calls, 1);
    // Exactly 300 ms after the last analysed frame is still too soon: the frame is neither
    // analysed nor stored as latest.
    clock.advance(300ms);
    deliver(Qt::green); // exactly 0.3 s later: dropped
    EXPECT_EQ(analyzer.calls, 1);
    EXPECT_EQ(*camera->latest(), frameColoured(Qt::red));
    // At 301 ms the next frame passes.
    clock.advance(1ms);
    deliver(Qt::blue);
    EXPECT_EQ(analyzer.calls, 2);
    EXPECT_EQ(*camera->latest(), frameColoured(Qt::blue));
    EXPECT_EQ(camera->observation(), analyzer.answer());
}

struct DeviceCase {
    const char* name;
    std::optional<QString> stored;
    QStringList connected;
    QString expected;
};

class DeviceChoice : public testing::TestWithParam<DeviceCase> { };

TEST_P(DeviceChoice, followsTheStoredCameraThenTheFirst)
{
    const DeviceCase& c = GetParam();
    // A rig of its own rather than the fixture, so defaults and cameras are set before the camera
    // is made.
    FakeCameraRig rig;
    if (c.stored)
        rig.defaults.setString(GuidedCharacterCamera::kCameraDefaultsKey, *c.stored);
    rig.backend.cameras.clear();
    for (const QString& id : c.connected)
        rig.backend.cameras.append({ id, id });
    EXPECT_EQ(rig.makeCamera()->selectedDeviceID(), c.expected) << c.name;
}

// No camera gives an empty ID; a stored ID wins only while it is connected, otherwise the first
// connected camera does.
INSTANTIATE_TEST_SUITE_P(Camera, DeviceChoice,
    testing::Values(DeviceCase { "no camera", {}, {}, QString() },
        DeviceCase { "first camera", {}, { "a", "b" }, "a" },
        DeviceCase { "stored camera", "b", { "a", "b" }, "b" },
        DeviceCase { "stored camera gone", "c", { "a", "b" }, "a" }));

TEST_F(GuidedCharacterCameraTest, aConnectedSelectedCameraStaysSelectedAcrossReplugs)
{
    // With a then b connected, the first, a, is selected.
    backend.replug({ { "a", "A" }, { "b", "B" } });
    EXPECT_EQ(camera->selectedDeviceID(), QStringLiteral("a"));
    // a is still connected though no longer first, so it stays selected.
    backend.replug({ { "c", "C" }, { "a", "A" } });
    EXPECT_EQ(camera->selectedDeviceID(), QStringLiteral("a"));
    // Once a is gone, the first connected camera, c, takes over and the device list shrinks to it.
    backend.replug({ { "c", "C" } });
    EXPECT_EQ(camera->selectedDeviceID(), QStringLiteral("c"));
    EXPECT_EQ(camera->devices().size(), 1);
}

} // namespace
} // namespace glimplet
