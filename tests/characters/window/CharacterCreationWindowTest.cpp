/*
 * Drives the character creation window end to end over a pack library saved into a temporary
 * folder, with fake file panels, a camera factory from the rig and a timer the tests advance by
 * hand. Each test seeds a CharacterPackState, lets open() save it and build the model, photo
 * intake and window in that order, then finds widgets by object name or visible text and checks
 * which panel shows, what its labels say and what the model records. Remote generators take a
 * coroutine lambda that returns each HTTP result, so tests script reachability and answers
 * directly.
 */
#include "characters/window/CharacterCreationWindow.h"

#include "characters/packs/CharacterPackModel.h"
#include "characters/packs/CharacterPhotoIntake.h"
#include "characters/service/RemoteCharacterGenerator.h"
#include "characters/window/CharacterCreationProgress.h"
#include "support/CharacterPackFixtures.h"
#include "support/FakeCameraRig.h"
#include "support/FakeFilePanels.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

CharacterPackVersion savedCharacter(const char* id)
{
    return test::savedCharacter(QString::fromLatin1(id));
}

// One saved character "A", selected, with its pose pack paused part way.
CharacterPackState pausedPack()
{
    CharacterPackState state;
    state.versions = { savedCharacter("A") };
    state.selectedVersionID = QStringLiteral("A");
    // The pose count 32 is what the progress label later reports as "0 of 32 poses ready".
    state.operation = test::pendingOperation("pack", "paused", 32);
    return state;
}

// The fixture derives from FakeCameraRig, whose makeCamera() the window receives as its camera
// factory.
class CharacterCreationWindowTest : public testing::Test, protected FakeCameraRig {
protected:
    // Saves the state first so the model loads it from disk, then writes a 60 by 80 dark magenta
    // PNG for each name in drawn, so only those look or pose images exist; tests that expect a
    // loading or disabled tile leave the name out. The ASSERT_TRUE checks return only from this
    // helper, not from the calling test, so after a failed save the test runs on with a null
    // window.
    void open(const CharacterPackState& state, bool requiresFreshPhoto,
        std::shared_ptr<CharacterImageGenerating> generator = nullptr, const QStringList& drawn = {})
    {
        CharacterPackLibrary library(folder.filePath(QStringLiteral("CharacterPacks")));
        ASSERT_TRUE(library.save(state));
        for (const QString& asset : drawn) {
            QImage picture(60, 80, QImage::Format_ARGB32);
            picture.fill(Qt::darkMagenta);
            ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("CharacterPacks/") + asset), "png"));
        }
        // Model, intake and window are built in this order because each takes the one before it by
        // reference; the generator is moved into the model.
        model = std::make_unique<CharacterPackModel>(library, std::move(generator));
        intake = std::make_unique<CharacterPhotoIntake>(*model, panels);
        window = std::make_unique<CharacterCreationWindow>(
            *model, *intake, timer, [this] { return makeCamera(); }, requiresFreshPhoto);
        // Showing the window and pumping events once lets it pick its first panel and size before
        // any check reads them.
        window->show();
        QCoreApplication::processEvents();
    }

    // Returns the first visible push button whose text matches exactly, or nullptr, so tests can
    // assert that an action is absent as well as present; a button on a panel that is not shown
    // reads as absent.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* candidate : window->findChildren<QPushButton*>()) {
            if (candidate->text() == text && candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // Text of the first visible label with that object name, or an empty string when none is
    // shown, which is how the failure test checks that the error line is gone.
    QString labelText(const char* name) const
    {
        for (QLabel* candidate : window->findChildren<QLabel*>(QString::fromLatin1(name))) {
            if (candidate->isVisible())
                return candidate->text();
        }
        return {};
    }

    // Collects every visible child of type Widget with that object name; the sizes of these lists
    // are how tests count tiles, images and previews on screen.
    template <typename Widget = QWidget> QList<Widget*> shown(const char* name) const
    {
        QList<Widget*> visible;
        for (Widget* candidate : window->findChildren<Widget*>(QString::fromLatin1(name))) {
            if (candidate->isVisible())
                visible.append(candidate);
        }
        return visible;
    }

    // Members are destroyed in reverse order: the window goes before the intake and the model it
    // holds by reference, and the folder with the saved packs outlives all of them.
    QTemporaryDir folder;
    FakeFilePanels panels;
    std::unique_ptr<CharacterPackModel> model;
    std::unique_ptr<CharacterPhotoIntake> intake;
    std::unique_ptr<CharacterCreationWindow> window;
};

TEST_F(CharacterCreationWindowTest, opensOnTheGuidedPhotosInTheCompactLayout)
{
    // With requiresFreshPhoto set and nothing saved, the window opens on the camera at its compact
    // size and offers no way back to saved characters.
    open(CharacterPackState::empty(), true);
    EXPECT_EQ(window->shownPanel(), QStringLiteral("camera"));
    EXPECT_EQ(window->size(), QSize(720, 720));
    EXPECT_EQ(window->conditions().headerStep(), CharacterCreationStep::photos);
    EXPECT_EQ(button(QStringLiteral("Saved characters")), nullptr) << "nothing saved to go back to";
    EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("closeButton")));
}

TEST_F(CharacterCreationWindowTest, asksAnUnreachableServiceAgainEveryTwentySecondsWhileOpen)
{
    int probes = 0;
    // Every request counts as a probe and fails with a network error, which the model reports as
    // the reason "connection".
    auto unreachable = [&probes](HttpRequest) -> QCoro::Task<HttpResult> {
        ++probes;
        co_return std::unexpected(HttpError { HttpErrorKind::network, QStringLiteral("refused") });
    };
    open(CharacterPackState::empty(), false,
        std::make_shared<RemoteCharacterGenerator>(
            std::optional(QUrl(QStringLiteral("https://characters.example/pack"))), unreachable));
    QCoreApplication::processEvents();
    EXPECT_EQ(model->serviceAvailability().reason, QStringLiteral("connection"));
    EXPECT_EQ(probes, 2) << "the new reason restarts the watch with a probe at once";
    // Exactly one timer is armed afterwards, due in 20 seconds; advancing by that much sends the
    // third probe and arms the next one.
    EXPECT_EQ(timer.pendingCount(), 1);
    EXPECT_EQ(timer.nextDelay(), std::chrono::seconds(20));
    timer.advance(std::chrono::seconds(20));
    QCoreApplication::processEvents();
    EXPECT_EQ(probes, 3);
    EXPECT_EQ(timer.nextDelay(), std::chrono::seconds(20));
    window->hide();
    EXPECT_EQ(timer.pendingCount(), 0) << "a hidden window stops asking";
}

TEST_F(CharacterCreationWindowTest, savedCharactersOpenWideWithTheirCount)
{
    CharacterPackState state;
    state.versions = { savedCharacter("A"), savedCharacter("B") };
    state.selectedVersionID = QStringLiteral("A");
    // With two characters saved the window opens wide on the saved panel, and the title numbers
    // the next character as the third of three.
    open(state, false);
    EXPECT_EQ(window->shownPanel(), QStringLiteral("saved"));
    EXPECT_EQ(window->size(), QSize(940, 780));
    EXPECT_EQ(window->conditions().title(), QStringLiteral("Create character 3 of 3"));
    window->close();
}

TEST_F(CharacterCreationWindowTest, aPausedPackShowsProgressAndClosingAsksItToPause)
{
    open(pausedPack(), false);
    EXPECT_EQ(window->shownPanel(), QStringLiteral("progress"));
    EXPECT_EQ(labelText("progressLabel"), QStringLiteral("0 of 32 poses ready"));
    EXPECT_TRUE(button(QStringLiteral("Continue making it")));
    EXPECT_EQ(labelText("stageText"), QStringLiteral("Reading your expressions"));
    timer.advance(CharacterCreationWindow::kStageInterval);
    EXPECT_EQ(labelText("stageText"), QStringLiteral("Finding your character"));
    // Stage text steps once per kStageInterval on the fake timer; after one step and four more the
    // index is back at 0, so the stages cycle through five entries.
    timer.advance(CharacterCreationWindow::kStageInterval * 4);
    EXPECT_EQ(window->stageIndex(), 0) << "five advances wrap around";

    EXPECT_FALSE(model->pauseRequested());
    // closeWindow() is the close button's path: it asks the model to pause before hiding, unlike
    // the plain QWidget::close() in the presenter test.
    window->closeWindow();
    EXPECT_TRUE(model->pauseRequested());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(CharacterCreationWindowTest, aFailedPreviewOffersTryAgainAndStartOver)
{
    CharacterPackState state;
    // A preview operation in the failed state with an error message opens the failure panel, which
    // shows that message instead of the usual error line.
    CharacterPackOperation failed = test::pendingOperation("preview", "failed", 2);
    failed.error = QStringLiteral("The image service is overloaded.");
    state.operation = failed;
    open(state, false);
    EXPECT_EQ(window->shownPanel(), QStringLiteral("failure"));
    EXPECT_EQ(labelText("failureReason"), QStringLiteral("The image service is overloaded."));
    EXPECT_EQ(labelText("errorLine"), QString()) << "the failure panel replaces the error line";
    EXPECT_TRUE(button(QStringLiteral("Try again")));
    QPushButton* startOver = button(QStringLiteral("Start over"));
    ASSERT_TRUE(startOver);
    // Start over clears both the operation and the staged photo; qWaitFor keeps processing events
    // for up to three seconds until the camera panel returns.
    startOver->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->shownPanel() == QLatin1String("camera"); }, 3000));
    EXPECT_FALSE(model->state().operation);
    EXPECT_FALSE(model->photo());
}

TEST_F(CharacterCreationWindowTest, aStagedPhotoIsReviewedWithItsAttributes)
{
    // Without requiresFreshPhoto and with nothing saved, the window opens on the attributes panel
    // rather than the camera.
    open(CharacterPackState::empty(), false);
    EXPECT_EQ(window->shownPanel(), QStringLiteral("attributes"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    // Staging a photo through the intake is enough to move to review, and with no generator given
    // the make button is enabled.
    intake->setPhoto(photo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->shownPanel() == QLatin1String("review"); }, 2000));
    EXPECT_EQ(window->conditions().headerStep(), CharacterCreationStep::review);
    QPushButton* make = window->findChild<QPushButton*>(QStringLiteral("makeButton"));
    ASSERT_TRUE(make);
    EXPECT_TRUE(make->isEnabled());
}

CharacterPackState twoSaved()
{
    CharacterPackState state;
    // B is given revision 2, so the two saved versions differ in the labels the comparison picker
    // builds from them.
    CharacterPackVersion revised = savedCharacter("B");
    revised.revision = 2;
    state.versions = { savedCharacter("A"), revised };
    state.selectedVersionID = QStringLiteral("A");
    return state;
}

TEST_F(CharacterCreationWindowTest, savedCharactersShowTheirLooksCardsAndComparison)
{
    // Only A's two look images are written to disk, so A's tiles load while B's, once compared,
    // stay in the loading state.
    open(twoSaved(), false, nullptr, { QStringLiteral("A-0.png"), QStringLiteral("A-1.png") });
    EXPECT_EQ(labelText("savedTitle"), QStringLiteral("Character 1 of 3"));
    EXPECT_EQ(labelText("savedSubtitle"), QStringLiteral("Choose the look, then build its pose pack."));
    EXPECT_EQ(shown("posePreviewTile").size(), 2) << "the selected character's two looks";
    EXPECT_EQ(shown("poseImage").size(), 2);
    EXPECT_EQ(shown<QPushButton>("savedCharacterCard").size(), 2);
    EXPECT_TRUE(button(QStringLiteral("Change demo screenshot")));
    EXPECT_TRUE(button(QStringLiteral("Create 32 poses")));

    const QList<QComboBox*> pickers = shown<QComboBox>("comparePicker");
    ASSERT_EQ(pickers.size(), 1);
    QStringList labels;
    for (int i = 0; i < pickers.first()->count(); ++i)
        labels.append(pickers.first()->itemText(i));
    EXPECT_EQ(labels, (QStringList { "No comparison", "Original", "Revision 2" }));
    // Comparing with B adds B's two looks beside A's two, giving four tiles.
    window->setCompareID(QStringLiteral("B"));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown("posePreviewTile").size(), 4) << "B's looks alongside";
    EXPECT_EQ(shown("poseLoading").size(), 2) << "B's images are not on disk";

    // The last card is B's; the test waits up to three seconds for the model to record B as
    // selected before the header counts it as character 2.
    shown<QPushButton>("savedCharacterCard").last()->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model->state().selectedVersionID == QStringLiteral("B"); }, 3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(labelText("savedTitle"), QStringLiteral("Character 2 of 3"));

    // A photo is staged first so the check after "Create another character" proves the button
    // discards it as well as returning to the camera.
    model->setPhoto(QByteArray("jpeg"));
    button(QStringLiteral("Create another character"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->shownPanel(), QStringLiteral("camera"));
    EXPECT_FALSE(model->photo());
    EXPECT_TRUE(button(QStringLiteral("Saved characters"))) << "the way back";
}

TEST_F(CharacterCreationWindowTest, aPoseOfTheGridGoesToTheEditorUnderItsOwnName)
{
    CharacterPackState state;
    state.versions = { savedCharacter("A") };
    state.selectedVersionID = QStringLiteral("A");
    // A finished pack for A with two poses, only the first of which has its image written to disk.
    state.pack = CharacterPackResult { QStringLiteral("P"), QStringLiteral("A"),
        { { QStringLiteral("P-0.png"), QStringLiteral("thumbs up"), 5 },
            { QStringLiteral("P-1.png"), QStringLiteral("wave"), 5 } },
        6 };
    open(state, false, nullptr, { QStringLiteral("P-0.png") });
    QByteArray inserted;
    QString insertedPose;
    // The insert action records the PNG bytes and the raw pose name that the window hands on.
    window->setInsertAction([&](const QByteArray& png, const QString& pose) {
        inserted = png;
        insertedPose = pose;
    });
    // Once A has a pack the saved panel switches to picking poses, so the demo screenshot and pose
    // creation buttons are gone.
    EXPECT_EQ(labelText("savedSubtitle"), QStringLiteral("Choose any pose to add to your screenshot."));
    EXPECT_FALSE(button(QStringLiteral("Change demo screenshot")));
    EXPECT_FALSE(button(QStringLiteral("Create 32 poses")));
    const QList<QToolButton*> tiles = shown<QToolButton>("poseGridTile");
    ASSERT_EQ(tiles.size(), 2);
    // Tile text is the pose name in title case, while the insert action still receives the raw
    // "thumbs up".
    EXPECT_EQ(tiles[0]->text(), QStringLiteral("Thumbs Up"));
    EXPECT_TRUE(tiles[0]->isEnabled());
    EXPECT_FALSE(tiles[1]->isEnabled()) << "its image is not loaded";

    // Clicking the loaded tile encodes its image as PNG, passes it with the pose name and hides
    // the window; decoding gives back the 60 by 80 picture open() drew.
    tiles[0]->click();
    EXPECT_EQ(insertedPose, QStringLiteral("thumbs up"));
    const QImage decoded = QImage::fromData(inserted, "png");
    EXPECT_EQ(decoded.size(), QSize(60, 80));
    EXPECT_FALSE(window->isVisible());
    // A null image yields no PNG at all rather than empty bytes.
    EXPECT_EQ(CharacterCreationWindow::posePNG(QImage()), std::nullopt);
}

TEST_F(CharacterCreationWindowTest, thePresenterClosingTheSheetNeitherPausesNorDiscards)
{
    open(pausedPack(), false);
    // pauseAndClose confirms the close button would pause here, so the two paths below differ only
    // in how the window is closed.
    ASSERT_EQ(window->conditions().closeAction(), CharacterOnboardingClose::pauseAndClose);
    // What the editor does when its state no longer asks for the sheet.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(model->pauseRequested());

    window->show();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(model->pauseRequested()) << "Escape is the close button's shortcut";
}

TEST_F(CharacterCreationWindowTest, adjustingChangesOptionsAndEnablesTheUpdate)
{
    CharacterPackState state = twoSaved();
    // A's saved hairStyle is Curly, so the editor opens showing it, while outfit, with no saved
    // setting, shows "Match photo".
    state.versions[0].settings = { { QStringLiteral("hairStyle"), QStringLiteral("Curly") } };
    open(state, false);
    EXPECT_TRUE(shown("attributeEditor").isEmpty());
    button(QStringLiteral("Adjust my character"))->click();
    QCoreApplication::processEvents();
    QPushButton* update = button(QStringLiteral("Update character"));
    ASSERT_TRUE(update);
    EXPECT_FALSE(update->isEnabled()) << "nothing changed yet";

    // Triggers the menu action named value on the single visible hairStyle tool button, then pumps
    // events so the shown value and the update button refresh; the ASSERT inside returns only from
    // this lambda.
    const auto choose = [&](const QString& value) {
        const QList<QToolButton*> menus = shown<QToolButton>("hairStyle");
        ASSERT_EQ(menus.size(), 1);
        for (QAction* action : menus.first()->menu()->actions()) {
            if (action->text() == value)
                action->trigger();
        }
        QCoreApplication::processEvents();
    };
    const auto shownValue = [&] { return shown<QToolButton>("hairStyle").value(0)->text(); };
    EXPECT_EQ(shownValue(), QStringLiteral("Curly")) << "the saved setting";
    EXPECT_EQ(shown<QToolButton>("outfit").value(0)->text(), QStringLiteral("Match photo"));
    choose(QStringLiteral("Long"));
    EXPECT_EQ(shownValue(), QStringLiteral("Long"));
    EXPECT_TRUE(button(QStringLiteral("Update character"))->isEnabled());
    choose(QStringLiteral("Long"));
    EXPECT_EQ(shownValue(), QStringLiteral("Curly")) << "the same value again takes the change back";
    EXPECT_FALSE(button(QStringLiteral("Update character"))->isEnabled());

    // Cancel closes the attribute editor and brings back the "Adjust my character" button.
    button(QStringLiteral("Cancel adjustments"))->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown("attributeEditor").isEmpty());
    EXPECT_TRUE(button(QStringLiteral("Adjust my character")));
}

TEST_F(CharacterCreationWindowTest, anUnavailableServiceExplainsWhyNoCharacterCanBeMade)
{
    auto limited = [](HttpRequest) -> QCoro::Task<HttpResult> {
        // The service answers with HTTP 200 but a body saying it is unavailable, with reason
        // rate_limit and a message the window shows unchanged.
        co_return HttpResponse { 200, {},
            QByteArray(
                R"({"available": false, "reason": "rate_limit", "message": "Try again in an hour."})") };
    };
    open(CharacterPackState::empty(), false,
        std::make_shared<RemoteCharacterGenerator>(
            std::optional(QUrl(QStringLiteral("https://characters.example/pack"))), limited));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    intake->setPhoto(photo);
    // The test waits up to two seconds for the message to reach the reason line; the make button
    // then stays disabled and a recheck button is offered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return labelText("reasonLine") == "Try again in an hour."; }, 2000));
    QPushButton* make = window->findChild<QPushButton*>(QStringLiteral("makeButton"));
    ASSERT_TRUE(make);
    EXPECT_FALSE(make->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("Check availability again")));
}

TEST_F(CharacterCreationWindowTest, aChosenDemoScreenshotBacksThePreviewsUntilAnUnreadableOne)
{
    const QString picture = folder.filePath(QStringLiteral("desk.png"));
    QImage desk(320, 200, QImage::Format_RGB32);
    desk.fill(Qt::darkGray);
    ASSERT_TRUE(desk.save(picture, "png"));
    const QString broken = folder.filePath(QStringLiteral("broken.png"));
    // A file named as a PNG but holding plain text, which cannot be read as an image.
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();
    open(twoSaved(), false);
    EXPECT_TRUE(shown("demoScreenshot").isEmpty());

    // The fake panels answer the three requests in turn: the picture, a cancellation, then the
    // unreadable file.
    panels.openAnswers = { QStringList { picture }, std::nullopt, QStringList { broken } };
    window->chooseDemoScreenshot();
    EXPECT_EQ(shown("demoScreenshot").size(), 2) << "both looks on the chosen screenshot";
    window->chooseDemoScreenshot();
    EXPECT_EQ(shown("demoScreenshot").size(), 2) << "a cancelled choice changes nothing";
    window->chooseDemoScreenshot();
    EXPECT_TRUE(shown("demoScreenshot").isEmpty()) << "an unreadable file brings back the drawn one";
    // The request asks for image types only.
    EXPECT_EQ(panels.openRequests.first().allowedTypes, QStringList { QStringLiteral("image/*") });
}

TEST_F(CharacterCreationWindowTest, updatingStickersClosesTheWindowWhileTheModelWorks)
{
    CharacterPackState state = twoSaved();
    CharacterPackResult pack { QStringLiteral("P"), QStringLiteral("A"), {}, 2 };
    // Twenty wave poses make a pack that the window offers to update with stickers.
    for (int i = 0; i < 20; ++i)
        pack.images.append({ QStringLiteral("P-%1.png").arg(i), QStringLiteral("wave"), 2 });
    state.pack = pack;
    // Available when asked; every image request fails, which leaves the begun update behind as failed.
    auto service = [](HttpRequest request) -> QCoro::Task<HttpResult> {
        co_return HttpResponse { request.method == "GET" ? 405 : 503, {}, {} };
    };
    open(state, false,
        std::make_shared<RemoteCharacterGenerator>(
            std::optional(QUrl(QStringLiteral("https://characters.example/pack"))), service));
    QPushButton* update = button(QStringLiteral("Update stickers"));
    ASSERT_TRUE(update) << "a pack of an older pose set lacks the stickers";
    ASSERT_TRUE(update->isEnabled());
    update->click();
    // The click hides the window at once and asks for no pause; the work goes on in the model.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(model->pauseRequested());
    // Waits up to three seconds for the model to go idle and keep an operation to inspect.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->busy() && model->state().operation; }, 3000));
    EXPECT_EQ(model->state().operation->kind, QStringLiteral("stickers")) << "the update ran in the model";
}

TEST(CharacterCreationProgress, barsTellTheirStepAndState)
{
    // Built for step 2, the progress bar marks step 1 complete, step 2 current and step 3
    // upcoming, and each bar is named "Step n of 3" for accessibility.
    const CharacterCreationProgress progress(2);
    QStringList states;
    for (int index = 1; index <= 3; ++index) {
        const auto* bar = progress.findChild<QWidget*>(QStringLiteral("step%1").arg(index));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->accessibleName(), QStringLiteral("Step %1 of 3").arg(index));
        states.append(bar->accessibleDescription());
    }
    EXPECT_EQ(states, (QStringList { "Complete", "Current", "Upcoming" }));
}

} // namespace
} // namespace glimplet
