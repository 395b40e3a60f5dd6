/*
 * Checks EmbeddedCharacterCapturePanel driving a GuidedCharacterCamera built from FakeCameraRig,
 * whose fake timer is advanced by hand to finish each three-second countdown. Showing the panel
 * starts the camera, and the capture button's title, symbol and enabled state follow the run from
 * start through countdowns to finish and retake. Tiles show a live snapshot before a fixture
 * image. photoTaken fires on each finish, uploadRequested on the upload link, and hiding stops the
 * camera backend.
 */
#include "characters/camera/EmbeddedCharacterCapturePanel.h"

#include "support/FakeCameraRig.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;
using Step = CharacterCaptureStep;

QImage solid(Qt::GlobalColor colour)
{
    // A small single-colour image, so tiles and emitted photos can be matched by colour through
    // QImage equality.
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class CapturePanelTest : public testing::Test, protected FakeCameraRig {
protected:
    CapturePanelTest()
    {
        // The rig's camera is moved into the panel, which then owns it; camera() reaches it
        // through the panel. Only smile and angry get fixture images.
        auto camera = makeCamera();
        panel = std::make_unique<EmbeddedCharacterCapturePanel>(std::move(camera),
            QHash<Step, QImage> { { Step::smile, solid(Qt::cyan) }, { Step::angry, solid(Qt::magenta) } });
    }

    GuidedCharacterCamera& camera() { return panel->camera(); }

    void showAndStart()
    {
        panel->show();
        // Polls for up to 2000 ms while processing events until the camera reports it has started.
        ASSERT_TRUE(QTest::qWaitFor([&] { return camera().started(); }, 2000));
    }

    // The panel's button shot: a frame, the button, three seconds.
    void shootByButton(const QImage& frame)
    {
        // A frame must arrive before the button, or the press does nothing.
        camera().handleFrame(frame, {});
        panel->activateCaptureButton();
        // Advances the rig's fake timer past the countdown, so the shot completes without real
        // waiting.
        timer.advance(3s);
    }

    std::unique_ptr<EmbeddedCharacterCapturePanel> panel;
};

TEST_F(CapturePanelTest, buttonFollowsTheRun)
{
    EXPECT_FALSE(panel->captureButtonEnabled()) << "disabled until the camera runs";
    EXPECT_EQ(panel->statusCue(), QStringLiteral("Look toward the camera"));
    showAndStart();
    EXPECT_TRUE(panel->capturePulse());
    EXPECT_EQ(panel->captureButtonTitle(), QStringLiteral("Start your character"));
    EXPECT_EQ(panel->captureButtonSymbol(), QStringLiteral("sparkles"));
    EXPECT_TRUE(panel->captureButtonEnabled());

    // The first press begins the capture session; later presses start countdowns.
    panel->activateCaptureButton();
    EXPECT_TRUE(camera().captureActive());
    EXPECT_EQ(panel->captureButtonTitle(), QStringLiteral("Start countdown"));
    EXPECT_EQ(panel->captureButtonSymbol(), QStringLiteral("camera.fill"));
    EXPECT_EQ(panel->statusCue(), QStringLiteral("Face forward"));

    panel->activateCaptureButton(); // no frame yet: nothing happens
    EXPECT_FALSE(camera().countdown());

    camera().handleFrame(solid(Qt::red), {});
    panel->activateCaptureButton();
    EXPECT_EQ(panel->captureButtonTitle(), QStringLiteral("Hold your pose"));
    EXPECT_FALSE(panel->captureButtonEnabled());
    // Once the countdown ends the button comes back, the count reads 1/8 and the cue moves to the
    // smile step.
    timer.advance(3s);
    EXPECT_EQ(panel->captureButtonTitle(), QStringLiteral("Start countdown"));
    EXPECT_TRUE(panel->captureButtonEnabled());
    EXPECT_EQ(panel->capturesCount(), QStringLiteral("1/8"));
    EXPECT_EQ(panel->statusCue(), QStringLiteral("Give us a smile"));
}

TEST_F(CapturePanelTest, tilesPreferTheLiveSnapshotThenTheFixture)
{
    showAndStart();
    // Opens the session so the two shots below land on neutral and then smile.
    panel->activateCaptureButton();
    shootByButton(solid(Qt::red));
    shootByButton(solid(Qt::green));
    EXPECT_EQ(panel->tileImage(Step::neutral), solid(Qt::red));
    EXPECT_EQ(panel->tileImage(Step::smile), solid(Qt::green)) << "the snapshot wins over the fixture";
    // Angry has no snapshot, so its fixture shows; confused has neither, so there is no image.
    EXPECT_EQ(panel->tileImage(Step::angry), solid(Qt::magenta));
    EXPECT_EQ(panel->tileImage(Step::confused), std::nullopt);
}

TEST_F(CapturePanelTest, handsOverThePhotoOnEachFinishAndRetake)
{
    QSignalSpy photos(panel.get(), &EmbeddedCharacterCapturePanel::photoTaken);
    QSignalSpy uploads(panel.get(), &EmbeddedCharacterCapturePanel::uploadRequested);
    showAndStart();
    panel->activateCaptureButton();
    // Only the neutral shot is red, so the one photo handed over at the end is identified as the
    // neutral capture.
    for (Step step : kCharacterCaptureSteps)
        shootByButton(step == Step::neutral ? solid(Qt::red) : solid(Qt::blue));
    ASSERT_TRUE(camera().finished());
    EXPECT_EQ(panel->captureButtonTitle(), QStringLiteral("Retake last capture"));
    EXPECT_EQ(panel->captureButtonSymbol(), QStringLiteral("arrow.counterclockwise"));
    EXPECT_EQ(panel->statusCue(), QString());
    EXPECT_EQ(panel->capturesCount(), QStringLiteral("8/8"));
    ASSERT_EQ(photos.count(), 1);
    EXPECT_EQ(photos.at(0).at(0).value<QImage>(), solid(Qt::red));

    // After the finish the button retakes the last step, relaxed, dropping the count to 7/8;
    // finishing it again emits photoTaken a second time.
    panel->activateCaptureButton();
    EXPECT_EQ(camera().current(), Step::relaxed);
    EXPECT_EQ(panel->capturesCount(), QStringLiteral("7/8"));
    shootByButton(solid(Qt::yellow));
    EXPECT_EQ(photos.count(), 2);

    QList<QAbstractButton*> buttons = panel->findChildren<QAbstractButton*>();
    // The upload link is found by its text among the panel's buttons.
    auto link = std::find_if(buttons.begin(), buttons.end(),
        [](QAbstractButton* b) { return b->text() == QStringLiteral("Upload an image instead"); });
    ASSERT_NE(link, buttons.end());
    (*link)->click();
    EXPECT_EQ(uploads.count(), 1);

    // Hiding the panel stops the camera, and the backend records exactly one stop.
    panel->hide();
    EXPECT_FALSE(camera().ready());
    EXPECT_EQ(backend.stopCount, 1);
}

TEST_F(CapturePanelTest, withoutACameraTheReasonShowsAndUploadStaysTheWay)
{
    // Emptying the fake's cameras before showing makes the start fail with a message instead of
    // running.
    backend.cameras.clear();
    backend.defaultCamera.reset();
    panel->show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return camera().message() == QStringLiteral("No camera is available."); }, 2000));
    EXPECT_FALSE(panel->captureButtonEnabled());
    // The failure reason must also appear in one of the panel's labels, not only on the camera.
    const QList<QLabel*> labels = panel->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
        [](QLabel* label) { return label->text() == QStringLiteral("No camera is available."); }));
}

} // namespace
} // namespace glimplet
