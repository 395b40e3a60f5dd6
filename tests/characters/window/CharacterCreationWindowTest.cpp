#include "characters/window/CharacterCreationWindow.h"

#include "characters/packs/CharacterPackModel.h"
#include "characters/packs/CharacterPhotoIntake.h"
#include "characters/service/RemoteCharacterGenerator.h"
#include "support/FakeCameraRig.h"
#include "support/FakeFilePanels.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

CharacterPackVersion savedCharacter(const char* id)
{
    CharacterPackVersion version;
    version.id = QString::fromLatin1(id);
    version.name = QString::fromLatin1(id);
    version.referenceFile = QStringLiteral("%1.jpg").arg(version.id);
    version.images = { { QStringLiteral("%1-0.png").arg(version.id), QStringLiteral("natural"), 2 },
        { QStringLiteral("%1-1.png").arg(version.id), QStringLiteral("expressive"), 2 } };
    return version;
}

CharacterPackOperation operation(const char* kind, const char* status, qint64 total)
{
    CharacterPackOperation pending;
    pending.id = QStringLiteral("OP");
    pending.kind = QString::fromLatin1(kind);
    pending.status = QString::fromLatin1(status);
    pending.total = total;
    pending.referenceFile = QStringLiteral("PHOTO.jpg");
    return pending;
}

class CharacterCreationWindowTest : public testing::Test, protected FakeCameraRig {
protected:
    void open(const CharacterPackState& state, bool requiresFreshPhoto,
        std::shared_ptr<CharacterImageGenerating> generator = nullptr)
    {
        CharacterPackLibrary library(folder.filePath(QStringLiteral("CharacterPacks")));
        ASSERT_TRUE(library.save(state));
        model = std::make_unique<CharacterPackModel>(library, std::move(generator));
        intake = std::make_unique<CharacterPhotoIntake>(*model, panels);
        window = std::make_unique<CharacterCreationWindow>(
            *model, *intake, timer, [this] { return makeCamera(); }, requiresFreshPhoto);
        window->show();
        QCoreApplication::processEvents();
    }

    QPushButton* button(const QString& text) const
    {
        for (QPushButton* candidate : window->findChildren<QPushButton*>()) {
            if (candidate->text() == text && candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    QString labelText(const char* name) const
    {
        for (QLabel* candidate : window->findChildren<QLabel*>(QString::fromLatin1(name))) {
            if (candidate->isVisible())
                return candidate->text();
        }
        return {};
    }

    QTemporaryDir folder;
    FakeFilePanels panels;
    std::unique_ptr<CharacterPackModel> model;
    std::unique_ptr<CharacterPhotoIntake> intake;
    std::unique_ptr<CharacterCreationWindow> window;
};

TEST_F(CharacterCreationWindowTest, opensOnTheGuidedPhotosInTheCompactLayout)
{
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
    EXPECT_EQ(timer.pendingCount(), 1);
    EXPECT_EQ(timer.nextDelay(), CharacterCreationWindow::kAvailabilityInterval);
    timer.advance(CharacterCreationWindow::kAvailabilityInterval);
    QCoreApplication::processEvents();
    EXPECT_EQ(probes, 3);
    EXPECT_EQ(timer.nextDelay(), CharacterCreationWindow::kAvailabilityInterval);
    window->hide();
    EXPECT_EQ(timer.pendingCount(), 0) << "a hidden window stops asking";
}

TEST_F(CharacterCreationWindowTest, savedCharactersOpenWideWithTheirCount)
{
    CharacterPackState state;
    state.versions = { savedCharacter("A"), savedCharacter("B") };
    state.selectedVersionID = QStringLiteral("A");
    open(state, false);
    EXPECT_EQ(window->shownPanel(), QStringLiteral("saved"));
    EXPECT_EQ(window->size(), QSize(940, 780));
    EXPECT_EQ(window->conditions().title(), QStringLiteral("Create character 3 of 3"));
    window->close();
}

TEST_F(CharacterCreationWindowTest, aPausedPackShowsProgressAndClosingAsksItToPause)
{
    CharacterPackState state;
    state.versions = { savedCharacter("A") };
    state.selectedVersionID = QStringLiteral("A");
    state.operation = operation("pack", "paused", 32);
    open(state, false);
    EXPECT_EQ(window->shownPanel(), QStringLiteral("progress"));
    EXPECT_EQ(labelText("progressLabel"), QStringLiteral("0 of 32 poses ready"));
    EXPECT_TRUE(button(QStringLiteral("Continue making it")));
    EXPECT_EQ(labelText("stageText"), QStringLiteral("Reading your expressions"));
    timer.advance(CharacterCreationWindow::kStageInterval);
    EXPECT_EQ(labelText("stageText"), QStringLiteral("Finding your character"));
    timer.advance(CharacterCreationWindow::kStageInterval * 4);
    EXPECT_EQ(window->stageIndex(), 0) << "five advances wrap around";

    EXPECT_FALSE(model->pauseRequested());
    window->closeWindow();
    EXPECT_TRUE(model->pauseRequested());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(CharacterCreationWindowTest, aFailedPreviewOffersTryAgainAndStartOver)
{
    CharacterPackState state;
    CharacterPackOperation failed = operation("preview", "failed", 2);
    failed.error = QStringLiteral("The image service is overloaded.");
    state.operation = failed;
    open(state, false);
    EXPECT_EQ(window->shownPanel(), QStringLiteral("failure"));
    EXPECT_EQ(labelText("failureReason"), QStringLiteral("The image service is overloaded."));
    EXPECT_EQ(labelText("errorLine"), QString()) << "the failure panel replaces the error line";
    EXPECT_TRUE(button(QStringLiteral("Try again")));
    QPushButton* startOver = button(QStringLiteral("Start over"));
    ASSERT_TRUE(startOver);
    startOver->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->shownPanel() == QLatin1String("camera"); }, 3000));
    EXPECT_FALSE(model->state().operation);
    EXPECT_FALSE(model->photo());
}

TEST_F(CharacterCreationWindowTest, aStagedPhotoIsReviewedWithItsAttributes)
{
    open(CharacterPackState::empty(), false);
    EXPECT_EQ(window->shownPanel(), QStringLiteral("attributes"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    intake->setPhoto(photo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->shownPanel() == QLatin1String("review"); }, 2000));
    EXPECT_EQ(window->conditions().headerStep(), CharacterCreationStep::review);
    QPushButton* make = window->findChild<QPushButton*>(QStringLiteral("makeButton"));
    ASSERT_TRUE(make);
    EXPECT_TRUE(make->isEnabled());
}

} // namespace
} // namespace glimplet
