/*
 * Drives CharacterPhotoIntake against a real CharacterPackModel kept in a temporary folder, with a
 * fake file panel and a scripted trait analyzer. Staging a photo stores it in the model as JPEG
 * bytes and then runs one analysis of a single neutral frame. The traits found become suggested
 * options only while the model holds no changes. Tests read results back through the model's
 * photo, changes, suggestion note and error, and through what the analyzer and panels recorded. A
 * last test checks the option table and the symbol chosen for each key and value.
 */
#include "characters/packs/CharacterPhotoIntake.h"

#include "characters/packs/CharacterOptions.h"
#include "characters/packs/CharacterPackModel.h"
#include "support/FakeFilePanels.h"
#include "support/RunTask.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Answers each analysis with the next scripted result and records the frames it was given.
class ScriptedTraitAnalyzer final : public AvatarTraitAnalyzing {
public:
    // Each call consumes the front answer, so a test must script at least as many answers as the
    // analyses it triggers, because front() on an empty deque has no defined result.
    QCoro::Task<AvatarTraitAnalysisResult> analyze(QList<AvatarCaptureFrame> frames) override
    {
        received.append(frames);
        AvatarTraitAnalysisResult next = answers.front();
        answers.pop_front();
        co_return next;
    }
    std::deque<AvatarTraitAnalysisResult> answers;
    QList<QList<AvatarCaptureFrame>> received;
};

AvatarTraitProfile greyMoustacheDarkGlasses()
{
    AvatarTraitProfile traits;
    traits.hairStyle = AvatarHairStyle::curly;
    traits.hairColor = AvatarHairColor::gray;
    traits.facialHair = AvatarFacialHair::mustache;
    traits.glasses = AvatarGlasses::dark;
    traits.skinTone = AvatarSkinTone::dark;
    return traits;
}

QImage photo(int width = 64, int height = 48)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(120, 90, 60));
    return image;
}

class CharacterPhotoIntakeTest : public testing::Test {
protected:
    QTemporaryDir folder;
    // The same analyzer object is handed to the model, so answers scripted here and frames
    // recorded here belong to the model's analyses.
    std::shared_ptr<ScriptedTraitAnalyzer> analyzer = std::make_shared<ScriptedTraitAnalyzer>();
    CharacterPackModel model { CharacterPackLibrary(folder.filePath(QStringLiteral("CharacterPacks"))),
        nullptr, analyzer };
    FakeFilePanels panels;
    // Members are constructed in declaration order, so the intake is built from an already
    // constructed model and panels.
    CharacterPhotoIntake intake { model, panels };

    // Stages the image and then lets the asynchronous analysis finish: qWait(0) and processEvents
    // run queued events, so the coroutine's result reaches the model before the test asserts.
    void stageAndSettle(const QImage& image)
    {
        intake.setPhoto(image);
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }
};

TEST_F(CharacterPhotoIntakeTest, suggestsTheLookFromThePhotoOnlyWhileNothingIsChosen)
{
    // Two answers are scripted because the photo is staged twice, and the second suggestion must
    // not take effect.
    analyzer->answers = { greyMoustacheDarkGlasses(), greyMoustacheDarkGlasses() };
    stageAndSettle(photo());
    ASSERT_TRUE(model.photo());
    // The photo is kept as JPEG bytes at its staged size, since 64 by 48 is well below the 1200
    // reduction shown later.
    EXPECT_EQ(QImage::fromData(*model.photo(), "JPEG").size(), QSize(64, 48));
    ASSERT_EQ(analyzer->received.size(), 1);
    ASSERT_EQ(analyzer->received[0].size(), 1);
    // A single photo is analysed as one neutral frame with a score of 1.
    EXPECT_EQ(analyzer->received[0][0].pose, AvatarCapturePose::neutral);
    EXPECT_EQ(analyzer->received[0][0].score, 1.0);
    // Traits map to labels of the option table: dark skin to Deep, gray hair to Grey, mustache to
    // Moustache and dark glasses to Dark frames.
    const CharacterOptionMap expected { { "skinTone", "Deep" }, { "hairStyle", "Curly" },
        { "hairColour", "Grey" }, { "facialHair", "Moustache" }, { "glasses", "Dark frames" } };
    EXPECT_EQ(model.changes(), expected);
    EXPECT_EQ(model.suggestionNote(), CharacterPhotoIntake::kSuggested);

    // The user's own choice is never overwritten by a later suggestion.
    model.setChanges({ { "outfit", "Hoodie" } });
    model.setSuggestionNote(std::nullopt);
    stageAndSettle(photo());
    EXPECT_EQ(model.changes(), (CharacterOptionMap { { "outfit", "Hoodie" } }));
    EXPECT_EQ(model.suggestionNote(), std::nullopt);
}

TEST_F(CharacterPhotoIntakeTest, aFailedAnalysisKeepsTheSuggestionsAndSaysSo)
{
    // The first staging gets traits and the second gets a failure.
    analyzer->answers = { greyMoustacheDarkGlasses(),
        std::unexpected(AvatarTraitAnalysisFailure(AvatarTraitAnalysisError {})) };
    stageAndSettle(photo());
    const CharacterOptionMap suggested = model.changes();
    stageAndSettle(photo());
    EXPECT_EQ(model.changes(), suggested);
    EXPECT_EQ(model.suggestionNote(), CharacterPhotoIntake::kSuggestionsUnavailable);
    // A failed analysis only changes the note; the model's error stays empty.
    EXPECT_EQ(model.error(), std::nullopt);
}

TEST_F(CharacterPhotoIntakeTest, refusesPhotosThatCannotBeStaged)
{
    analyzer->answers = { greyMoustacheDarkGlasses() };
    stageAndSettle(photo());
    const QByteArray staged = *model.photo();

    // A damaged file picked in the open panel.
    QTemporaryDir files;
    const QString damaged = files.filePath(QStringLiteral("damaged.png"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file opens like an image file but its contents end early, so it cannot be decoded.
    file.write("\x89PNG\r\n\x1a\n truncated");
    file.close();
    panels.openAnswers = { QStringList { damaged } };
    intake.importPhoto();
    EXPECT_EQ(model.error(), CharacterPhotoIntake::kUnreadablePhoto);
    // The photo staged earlier stays when the new one is refused.
    EXPECT_EQ(model.photo(), staged);
    // The panel was asked for a single file of any image type.
    ASSERT_EQ(panels.openRequests.size(), 1);
    EXPECT_FALSE(panels.openRequests[0].allowsMultipleSelection);
    EXPECT_EQ(panels.openRequests[0].allowedTypes, QStringList { QStringLiteral("image/*") });

    // An empty image gives no JPEG.
    model.setError(std::nullopt);
    intake.setPhoto(QImage());
    EXPECT_EQ(model.error(), CharacterPhotoIntake::kUnreadablePhoto);
    EXPECT_EQ(model.photo(), staged);
    EXPECT_EQ(analyzer->received.size(), 1) << "nothing staged, nothing analysed";

    // A cancelled panel does nothing.
    model.setError(std::nullopt);
    panels.openAnswers = { std::nullopt };
    intake.importPhoto();
    EXPECT_EQ(model.error(), std::nullopt);
}

TEST_F(CharacterPhotoIntakeTest, importsAPhotoFromAFile)
{
    analyzer->answers = { greyMoustacheDarkGlasses() };
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("me.png"));
    // A 2400 by 1200 PNG is halved to 1200 by 600, which keeps its 2:1 ratio.
    ASSERT_TRUE(photo(2400, 1200).save(path));
    panels.openAnswers = { QStringList { path } };
    intake.importPhoto();
    // importPhoto stages the file itself, and one event pass lets the analysis deliver its result.
    QCoreApplication::processEvents();
    ASSERT_TRUE(model.photo());
    EXPECT_EQ(QImage::fromData(*model.photo(), "JPEG").size(), QSize(1200, 600))
        << "reduced to 1200 on its longer side";
    EXPECT_EQ(analyzer->received.size(), 1);
}

TEST(CharacterOptions, tableAndSymbols)
{
    const QList<CharacterOptionGroup>& groups = characterOptionGroups();
    QStringList titles;
    int fields = 0;
    for (const CharacterOptionGroup& group : groups) {
        titles.append(group.title);
        fields += static_cast<int>(group.fields.size());
    }
    EXPECT_EQ(
        titles, (QStringList { "Skin tone", "Hair", "Face", "Body build and proportions", "Clothing" }));
    EXPECT_EQ(fields, 11);
    // groups[1] is Hair, and its second field is hairColour with nine values.
    EXPECT_EQ(groups[1].fields[1].key, QStringLiteral("hairColour"));
    EXPECT_EQ(groups[1].fields[1].values.size(), 9);

    struct Case {
        const char* key;
        const char* value;
        const char* symbol;
    };
    // Keep current gets the same symbol under any key, and an unknown key falls back to circle.
    const Case cases[] = {
        { "glasses", "Keep current", "arrow.triangle.2.circlepath" },
        { "outfitColour", "Keep current", "arrow.triangle.2.circlepath" },
        { "likeness", "Closer to my photo", "camera" }, { "build", "Match photo", "camera" },
        { "glasses", "None", "circle.slash" }, { "skinTone", "Tan", "circle.fill" },
        { "hairStyle", "Wavy", "water.waves" }, { "hairStyle", "Locs", "line.3.horizontal" },
        { "hairStyle", "Mohawk", "person.crop.circle" }, { "hairColour", "Pink", "paintpalette" },
        { "facialHair", "Stubble", "circle.grid.3x3.fill" }, { "facialHair", "Beard", "mustache" },
        { "likeness", "More cartoon", "wand.and.stars" }, { "eyeColour", "Hazel", "eye" },
        { "glasses", "Round frames", "eyeglasses" }, { "build", "Slim", "figure.stand" },
        { "proportions", "Fuller chest", "arrow.left.and.right" }, { "outfit", "Hoodie", "tshirt" },
        { "unknown", "Anything", "circle" }, { "facialHair", "none", "mustache" }, // no case folding
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characterOptionSymbol(QString::fromLatin1(c.key), QString::fromLatin1(c.value)),
            QString::fromLatin1(c.symbol))
            << c.key << " " << c.value;
    }
}

} // namespace
} // namespace glimplet
