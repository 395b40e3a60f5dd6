/*
 * Runs character creation end to end through the window, from a photo uploaded on the camera panel
 * to a saved pack. Trait analysis fills the options, two foundation looks are made, and accepting
 * them lets the model create the remaining poses. The reopened window then shows the pose grid and
 * inserts a chosen pose. The fixture adds fake file panels and a temporary folder to
 * FakeCameraRig; a test must set model and intake before openWindow, which dereferences both.
 */
#include "characters/camera/EmbeddedCharacterCapturePanel.h"
#include "characters/packs/CharacterPackModel.h"
#include "characters/packs/CharacterPhotoIntake.h"
#include "characters/service/GlimpletAvatarTraitAnalyzer.h"
#include "characters/service/RemoteCharacterGenerator.h"
#include "characters/service/ServiceTransport.h"
#include "characters/window/CharacterCreationWindow.h"
#include "support/FakeCameraRig.h"
#include "support/FakeFilePanels.h"
#include "support/QtPrinters.h"
#include "support/ScriptedCharacterService.h"
#include "support/TestCertificate.h"

#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace glimplet {
namespace end_to_end_tests {

class CharacterCreationEndToEndTest : public testing::Test, protected FakeCameraRig {
protected:
    // With requiresFreshPhoto the window opens on the camera panel; without it, a saved character
    // opens on the "saved" panel. Processing events once lets the shown window settle before the
    // test inspects it.
    std::unique_ptr<CharacterCreationWindow> openWindow(bool requiresFreshPhoto)
    {
        auto window = std::make_unique<CharacterCreationWindow>(
            *model, *intake, timer, [this] { return makeCamera(); }, requiresFreshPhoto);
        window->show();
        QCoreApplication::processEvents();
        return window;
    }

    // Matches by prefix because labels such as "Use these" carry more text after it, and only
    // visible buttons because hidden panels hold buttons too. Returns null when none matches.
    static QPushButton* buttonStartingWith(QWidget* window, const QString& text)
    {
        for (QPushButton* candidate : window->findChildren<QPushButton*>()) {
            if (candidate->text().startsWith(text) && candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // Holds the TLS files, the pack library and the photo, and is removed with the fixture.
    QTemporaryDir folder;
    FakeFilePanels panels;
    std::unique_ptr<CharacterPackModel> model;
    // Declared after the panels and the model it refers to, so it is destroyed before them.
    std::unique_ptr<CharacterPhotoIntake> intake;
};

// The user's way from an uploaded photo to a pose on the screenshot, with both services played by a local
// https server that the clients verify like any other.
TEST_F(CharacterCreationEndToEndTest, aCharacterMadeFromAPhotoReachesItsPoseGrid)
{
    const auto certificate = test::TestCertificate::make(folder.filePath(QStringLiteral("tls")));
    ASSERT_TRUE(certificate) << "the openssl tool makes the server's certificate";
    // Trusted, so the standard transports accept the local server like any other https server.
    certificate->trustInThisProcess();
    test::LocalHttpServer server(certificate->serverConfiguration());
    test::ScriptedCharacterService service(server);
    // The real generator and analyzer, at /pack and /avatar of the same server, both over the
    // standard transport, with the pack library kept inside the temporary folder.
    model = std::make_unique<CharacterPackModel>(
        CharacterPackLibrary(folder.filePath(QStringLiteral("CharacterPacks"))),
        std::make_shared<RemoteCharacterGenerator>(
            std::optional(server.url(QStringLiteral("/pack"))), ServiceTransports::standard()),
        std::make_shared<GlimpletAvatarTraitAnalyzer>(
            std::optional(server.url(QStringLiteral("/avatar"))), ServiceTransports::standard()));
    intake = std::make_unique<CharacterPhotoIntake>(*model, panels);
    const QString photo = folder.filePath(QStringLiteral("me.jpg"));
    QImage portrait(300, 400, QImage::Format_RGB32);
    portrait.fill(Qt::darkCyan);
    ASSERT_TRUE(portrait.save(photo, "jpeg"));
    // The next open-file dialog answers with this photo.
    panels.openAnswers.push_back(QStringList { photo });

    std::unique_ptr<CharacterCreationWindow> window = openWindow(true);
    ASSERT_EQ(window->shownPanel(), QStringLiteral("camera"));
    auto* camera = window->findChild<EmbeddedCharacterCapturePanel*>();
    ASSERT_TRUE(camera);
    Q_EMIT camera->uploadRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->shownPanel() == QLatin1String("review"); }, 5000));
    // Waits until the suggestion note reads kSuggested; if it never does, the note is printed.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model->suggestionNote() == CharacterPhotoIntake::kSuggested; }, 15000))
        << model->suggestionNote().value_or(QStringLiteral("no note")).toStdString();
    EXPECT_FALSE(model->changes().isEmpty()) << "the analysed traits fill the options";

    // Every change of the model rebuilds the window's content, so buttons are looked up afresh.
    const auto make = [&] { return buttonStartingWith(window.get(), QStringLiteral("Make my character")); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return make() && make()->isEnabled(); }, 15000))
        << "the service probe says available";
    make()->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->conditions().foundationLooksReady() && !model->busy(); }, 30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->shownPanel(), QStringLiteral("foundationLooks"));
    // The first two pose requests are the foundation looks; any later ones belong to the pack.
    EXPECT_EQ(service.requestedPoses().size(), 2) << "the two foundation looks";
    ASSERT_EQ(model->state().versions.size(), 1);

    QPushButton* use = buttonStartingWith(window.get(), QStringLiteral("Use these"));
    ASSERT_TRUE(use);
    // Read before clicking, because the click hides the window.
    const QString promise = use->text();
    use->click();
    EXPECT_FALSE(window->isVisible()) << "the pack goes on in the model";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return model->state().selectedPack().has_value() && !model->busy(); }, 60000))
        << model->error().value_or(QStringLiteral("no error")).toStdString();
    const QList<qint64> packPoses = service.requestedPoses().mid(2);
    EXPECT_EQ(promise, QStringLiteral("Use these \u00B7 Create %1 more poses").arg(packPoses.size()))
        << "the button promised as many poses as the pack made";
    EXPECT_EQ(QSet<qint64>(packPoses.cbegin(), packPoses.cend()).size(), packPoses.size()) << "no pose twice";
    EXPECT_FALSE(model->error());

    // Opened again, the window shows the saved character with its pose grid.
    window = openWindow(false);
    EXPECT_EQ(window->shownPanel(), QStringLiteral("saved"));
    QList<QToolButton*> tiles;
    for (QToolButton* tile : window->findChildren<QToolButton*>(QStringLiteral("poseGridTile"))) {
        if (tile->isVisible())
            tiles.append(tile);
    }
    ASSERT_EQ(tiles.size(), model->state().selectedPack()->images.size());
    // The finished pack has 32 images, each with its own enabled tile.
    ASSERT_EQ(tiles.size(), 32);
    for (QToolButton* tile : tiles)
        EXPECT_TRUE(tile->isEnabled()) << tile->text().toStdString();
    QByteArray inserted;
    QString pose;
    // Catches what a tile would insert, so the test can check it instead of inserting it.
    window->setInsertAction([&](const QByteArray& png, const QString& name) {
        inserted = png;
        pose = name;
    });
    tiles.last()->click();
    const CharacterPackImage last = model->state().selectedPack()->images.last();
    EXPECT_EQ(pose, last.pose);
    // Both images are converted to ARGB32, so the pixels are compared rather than the formats each
    // decode picked.
    EXPECT_EQ(QImage::fromData(inserted, "png").convertToFormat(QImage::Format_ARGB32),
        QImage::fromData(test::ScriptedCharacterService::imageFor(packPoses.last()), "png")
            .convertToFormat(QImage::Format_ARGB32))
        << "the inserted pose is the last image the service sent";
}

} // namespace end_to_end_tests
} // namespace glimplet
