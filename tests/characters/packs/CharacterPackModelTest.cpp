/*
 * Runs CharacterPackModel against a real CharacterPackLibrary in a temporary folder, a scripted
 * image generator and a fixed clock, then checks both the model's published state and what landed
 * on disk. FakeGenerator records every request and either returns queued results or draws a new
 * coloured image. An AnswerGate can hold its answers back, so a test can act while a generation is
 * mid-flight. Fixture helpers write files and seed library.json before the model is built, because
 * the model loads the library, and may rewrite it, at construction. Later tests swap in a
 * RemoteCharacterGenerator with a scripted or local HTTP transport.
 */
#include "characters/packs/CharacterPackModel.h"

#include "characters/service/CharacterGenerationMetadata.h"
#include "characters/service/CharacterPoseCatalogue.h"
#include "characters/service/GlimpletAvatarTraitAnalyzer.h"
#include "characters/service/RemoteCharacterGenerator.h"
#include "platform/bundle/BundleInfo.h"
#include "support/FakeClock.h"
#include "support/LocalHttpServer.h"
#include "support/QtPrinters.h"
#include "support/RunTask.h"
#include "support/TemporaryDataHome.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <deque>
#include <gtest/gtest.h>

namespace glimplet {

// Holds back the fake service's answers until the test opens it.
class AnswerGate : public QObject {
    Q_OBJECT
public:
    // Every generate call waiting on the gate resumes at the next emission; a call that starts
    // waiting after it needs another open.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

namespace {

// Encodes a solid-colour image in the given format, PNG at 64x48 unless told otherwise, to serve
// as service output or as a stored file.
QByteArray imageBytes(QColor color, QSize size = QSize(64, 48), const char* format = "png")
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Draws a differently coloured image per request, or answers with what the test queued.
class FakeGenerator final : public CharacterImageGenerating {
public:
    // Appended before the gate is awaited, so its size counts calls that have started even while
    // their answers are held back.
    QList<CharacterGenerationInput> requests;
    // Consumed front first; once it is empty, generate falls back to drawing an image.
    std::deque<CharacterGenerationResult> answers;
    AnswerGate* gate = nullptr;

    QCoro::Task<CharacterGenerationResult> generate(CharacterGenerationInput input) override
    {
        requests.append(input);
        if (gate)
            co_await qCoro(gate, &AnswerGate::opened);
        if (!answers.empty()) {
            CharacterGenerationResult answer = answers.front();
            answers.pop_front();
            co_return answer;
        }
        CharacterGenerationOutput output;
        // The hue steps by 40 per request, so the first image has hue 40 and the second 80. The
        // ids run SERVICE-1, SERVICE-2 in request order, and the sidecar checks rely on this.
        output.image = imageBytes(QColor::fromHsv(int(requests.size()) * 40 % 360, 200, 200));
        output.requestID = QStringLiteral("SERVICE-%1").arg(requests.size());
        output.model = QStringLiteral("test-model");
        co_return output;
    }
};

// Each test gets its own temporary folder, with the library rooted in a CharacterPacks subfolder,
// and a clock fixed at a UTC time so saved timestamps can be predicted.
class CharacterPackModelTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString root = folder.filePath(QStringLiteral("CharacterPacks"));
    CharacterPackLibrary library { root };
    std::shared_ptr<FakeGenerator> generator = std::make_shared<FakeGenerator>();
    FakeClock clock { QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc()) };

    std::unique_ptr<CharacterPackModel> makeModel()
    {
        // The model shares the fixture's library, generator and clock, so tests can inspect the
        // requests it sent and the files it wrote.
        return std::make_unique<CharacterPackModel>(library, generator, nullptr, clock);
    }

    QString path(const QString& name) const { return QDir(root).filePath(name); }

    // A missing or unreadable file reads as empty bytes, so a before-and-after comparison also
    // covers a file that never existed.
    QByteArray fileBytes(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void put(const QString& name, const QByteArray& bytes) { ASSERT_TRUE(library.write(bytes, name)); }

    // A failed load is reported but yields the empty state, so the test keeps running and the
    // later checks fail with detail.
    CharacterPackState stored() const
    {
        auto state = library.loadState();
        EXPECT_TRUE(state.has_value());
        return state.value_or(CharacterPackState::empty());
    }

    // A new character's preview with `held` images stored already.
    CharacterPackOperation preview(const QString& status, int held = 0)
    {
        CharacterPackOperation operation;
        operation.id = QStringLiteral("OP");
        operation.kind = QStringLiteral("preview");
        operation.status = status;
        operation.total = 2;
        operation.referenceFile = QStringLiteral("PHOTO.jpg");
        operation.photoChanged = true;
        // Held images are named OP-0.png, OP-1.png and take the operation's own pose names, so
        // poseName must have an entry for each index.
        for (int i = 0; i < held; ++i)
            operation.images.append({ QStringLiteral("OP-%1.png").arg(i), *operation.poseName(i), 2 });
        // Only a running operation gets a request id; the launch test checks that pausing it drops
        // the id.
        if (status == QLatin1String("running"))
            operation.requestID = QStringLiteral("REQ");
        return operation;
    }

    // Replaces library.json with a state holding just this operation, with no characters and no
    // selection.
    void storeOperation(const CharacterPackOperation& operation)
    {
        CharacterPackState state;
        state.operation = operation;
        ASSERT_TRUE(library.save(state));
    }
};

TEST_F(CharacterPackModelTest, PreviewGenerationStoresEveryImageWithItsSidecarAndSelectsTheNewCharacter)
{
    auto model = makeModel();
    ASSERT_TRUE(model->loaded());
    const QByteArray photo = imageBytes(Qt::darkGray, QSize(120, 90), "jpeg");
    model->setPhoto(photo);
    model->setChanges({ { QStringLiteral("hairColor"), QStringLiteral("Gray") } });

    // With no version id, this makes a new character from the staged photo and changes; runTask
    // waits until it has finished.
    ASSERT_TRUE(runTask(model->startGeneration(false, std::nullopt, true)));
    EXPECT_EQ(model->error(), std::nullopt);
    EXPECT_FALSE(model->busy());

    // A new character takes two requests. The first goes from the photo alone, and the second is
    // given the first image as the character to follow. Each request has its own request id.
    ASSERT_EQ(generator->requests.size(), 2);
    const CharacterGenerationInput& first = generator->requests.at(0);
    const CharacterGenerationInput& second = generator->requests.at(1);
    EXPECT_EQ(first.photo, photo);
    EXPECT_FALSE(first.character.has_value()) << "the first look of a new character has nothing to go by";
    ASSERT_TRUE(second.character.has_value()) << "the second look follows the first";
    EXPECT_TRUE(first.photoChanged);
    EXPECT_NE(first.requestID, second.requestID);
    // Changes are sent in canonical form, not as they were set.
    EXPECT_EQ(
        first.changes, canonicalizeOptionValues({ { QStringLiteral("hairColor"), QStringLiteral("Gray") } }));

    // Success clears the operation and turns it into one selected version, with the photo copied
    // under the version's reference file.
    const CharacterPackState state = stored();
    EXPECT_FALSE(state.operation.has_value());
    ASSERT_EQ(state.versions.size(), 1);
    const CharacterPackVersion& version = state.versions.first();
    EXPECT_EQ(state.selectedVersionID, version.id);
    EXPECT_TRUE(QFile::exists(path(version.referenceFile)));
    EXPECT_EQ(fileBytes(version.referenceFile), photo);
    ASSERT_EQ(version.images.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        const CharacterPackImage& image = version.images.at(i);
        // Assets are named from the version id and index, such as id-0.png and id-1.png, each with
        // a .json sidecar beside it.
        EXPECT_EQ(image.assetID, QStringLiteral("%1-%2.png").arg(version.id).arg(i));
        EXPECT_EQ(image.poseContractVersion, 2);
        EXPECT_FALSE(fileBytes(image.assetID).isEmpty());
        const auto sidecar
            = CharacterGenerationMetadata::decode(fileBytes(image.assetID + QStringLiteral(".json")));
        ASSERT_TRUE(sidecar.has_value()) << image.assetID.toStdString();
        EXPECT_EQ(sidecar->requestID, QStringLiteral("SERVICE-%1").arg(i + 1)) << "the service's id is kept";
        EXPECT_EQ(sidecar->model, QStringLiteral("test-model"));
        EXPECT_EQ(sidecar->poseName, image.pose);
        EXPECT_EQ(sidecar->poseContractVersion, 2);
        // savedAt is the clock's seconds since the Unix epoch less a fixed offset, held as a
        // double.
        EXPECT_DOUBLE_EQ(sidecar->savedAt, clock.wallNow().toSecsSinceEpoch() - 978307200.0);
    }
    EXPECT_EQ(version.images.at(0).pose.isEmpty(), false);

    // What the views see matches what was stored.
    EXPECT_EQ(model->state().toJson(), state.toJson());
    EXPECT_TRUE(model->images().contains(version.images.at(0).assetID));
    EXPECT_TRUE(model->images().contains(version.images.at(1).assetID));
    // After success the staged photo and changes are cleared, so a later generation has to stage
    // them again.
    EXPECT_EQ(model->photo(), std::nullopt);
    EXPECT_TRUE(model->changes().isEmpty());
}

TEST_F(CharacterPackModelTest, AFailedRequestLeavesTheOperationFailedAndResumable)
{
    struct Case {
        const char* name;
        CharacterGenerationResult answer;
        QString message;
    };
    CharacterGenerationOutput unreadable;
    unreadable.image = QByteArrayLiteral("not an image");
    const Case cases[] = {
        { "service refuses",
            std::unexpected(CharacterServiceError(CharacterPackFailure { QStringLiteral("Slow down.") })),
            QStringLiteral("Slow down.") },
        { "unreadable image", unreadable, QStringLiteral("The service returned an unreadable image.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseFolder;
        // Each case gets a fresh library folder, and root is updated too, so path() and
        // fileBytes() look in the new place.
        library = CharacterPackLibrary(caseFolder.filePath(QStringLiteral("lib")));
        root = library.root();
        generator->requests.clear();
        // Only one answer is queued, so the retry gets drawn images: one failed request plus two
        // successful ones make three.
        generator->answers = { c.answer };
        put(QStringLiteral("PHOTO.jpg"), imageBytes(Qt::gray, QSize(40, 30), "jpeg"));
        storeOperation(preview(QStringLiteral("ready")));
        auto model = makeModel();

        // The seeded preview is ready, not running, so this starts it. The failure keeps the
        // operation, marks it failed with the message and stores no image.
        ASSERT_TRUE(runTask(model->resumeGeneration()));
        EXPECT_EQ(model->error(), c.message);
        EXPECT_FALSE(model->busy());
        const CharacterPackState failed = stored();
        ASSERT_TRUE(failed.operation.has_value());
        EXPECT_EQ(failed.operation->status, QStringLiteral("failed"));
        EXPECT_EQ(failed.operation->error, c.message);
        EXPECT_TRUE(failed.operation->images.isEmpty());
        EXPECT_EQ(model->state().operation->status, QStringLiteral("failed"));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("OP-0.png"))));

        // Trying again goes on from where it stopped and completes the character.
        ASSERT_TRUE(runTask(model->resumeGeneration()));
        EXPECT_EQ(model->error(), std::nullopt);
        const CharacterPackState done = stored();
        EXPECT_FALSE(done.operation.has_value());
        ASSERT_EQ(done.versions.size(), 1);
        EXPECT_EQ(done.versions.first().images.size(), 2);
        EXPECT_EQ(generator->requests.size(), 3);
    }
}

TEST_F(CharacterPackModelTest, LaunchPausesAGenerationLeftRunningOnlyWhenItHoldsTheLock)
{
    struct Case {
        const char* status;
        bool otherProcessHoldsLock;
        const char* publishedStatus;
        bool rewritten;
        bool mayResume;
    };
    // Only a running operation, with nobody else holding the lock, is rewritten at launch: it
    // becomes paused and loses its request id. A failed one stays but cannot be resumed. One
    // locked by another process is left running and is not resumable.
    const Case cases[] = {
        { "running", false, "paused", true, true },
        { "ready", false, "ready", false, true },
        { "paused", false, "paused", false, true },
        { "failed", false, "failed", false, false },
        { "running", true, "running", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.otherProcessHoldsLock ? " while locked" : ""));
        storeOperation(preview(QString::fromLatin1(c.status)));
        const QByteArray before = fileBytes(QStringLiteral("library.json"));
        // Starts as an error, so no lock is held unless the case asks for one. The variable lives
        // until the end of the iteration, so the model is built while the lock is taken.
        CharacterLibraryResult<CharacterPackLibraryLock> held = std::unexpected(CharacterPackFailure {});
        if (c.otherProcessHoldsLock)
            held = library.lock();

        auto model = makeModel();
        EXPECT_TRUE(model->loaded());
        EXPECT_EQ(model->error(), std::nullopt);
        EXPECT_EQ(model->mayResumeAfterLaunch(), c.mayResume);
        ASSERT_TRUE(model->state().operation.has_value());
        EXPECT_EQ(model->state().operation->status, QString::fromLatin1(c.publishedStatus));
        // Comparing the raw file bytes shows whether the model wrote library.json at launch at
        // all, not just whether the state changed.
        EXPECT_EQ(fileBytes(QStringLiteral("library.json")) != before, c.rewritten);
        if (c.rewritten) {
            EXPECT_EQ(stored().operation->status, QStringLiteral("paused"));
            EXPECT_FALSE(stored().operation->requestID.has_value());
        }
    }
}

TEST_F(CharacterPackModelTest, LaunchLeavesAnUnreadableLibraryAsItIs)
{
    ASSERT_TRUE(library.ensureRoot());
    // Valid JSON of the wrong shape, with versions as a number, is enough to make the library
    // unreadable.
    put(QStringLiteral("library.json"), QByteArrayLiteral("{\"versions\": 3}"));
    auto model = makeModel();
    EXPECT_EQ(model->error(),
        QStringLiteral(
            "Your saved character library could not be read. It has not been reset or overwritten."));
    EXPECT_FALSE(model->loaded());
    EXPECT_FALSE(model->mayResumeAfterLaunch());
    // The unreadable file is kept byte for byte, not replaced by an empty library.
    EXPECT_EQ(fileBytes(QStringLiteral("library.json")), QByteArrayLiteral("{\"versions\": 3}"));

    // A first launch has nothing to read and writes nothing.
    QTemporaryDir fresh;
    library = CharacterPackLibrary(fresh.filePath(QStringLiteral("new")));
    auto first = makeModel();
    EXPECT_TRUE(first->loaded());
    EXPECT_EQ(first->error(), std::nullopt);
    // Building the model on a fresh folder creates the lock file but no library.json.
    EXPECT_TRUE(QFile::exists(fresh.filePath(QStringLiteral("new/library.lock"))));
    EXPECT_FALSE(QFile::exists(fresh.filePath(QStringLiteral("new/library.json"))));
}

TEST_F(CharacterPackModelTest, OneActionAtATimeHoldingTheLockForTheWholeGeneration)
{
    AnswerGate gate;
    generator->gate = &gate;
    put(QStringLiteral("PHOTO.jpg"), imageBytes(Qt::gray, QSize(40, 30), "jpeg"));
    storeOperation(preview(QStringLiteral("paused")));
    auto model = makeModel();

    bool generationDone = false;
    // Started without being awaited, the coroutine runs until the first request waits on the gate,
    // leaving the model mid-generation.
    auto generation = [](CharacterPackModel* m, bool* done) -> QCoro::Task<> {
        co_await m->resumeGeneration();
        *done = true;
    };
    generation(model.get(), &generationDone);
    ASSERT_EQ(generator->requests.size(), 1);
    EXPECT_TRUE(model->busy());
    // The running status is on disk before the service answers, and the library lock stays held
    // across the wait.
    EXPECT_EQ(stored().operation->status, QStringLiteral("running"));
    const auto outside = library.lock();
    ASSERT_FALSE(outside.has_value()) << "the lock is held while the service works";

    // Asked for meanwhile: dropped without a word.
    QSignalSpy errors(model.get(), &CharacterPackModel::errorChanged);
    // An action asked for while busy is dropped with no error signal and leaves the operation in
    // place; the 500 ms limit only checks that it returns.
    ASSERT_TRUE(runTask(model->cancelGeneration(), std::chrono::milliseconds(500)));
    EXPECT_EQ(errors.count(), 0);
    EXPECT_TRUE(model->state().operation.has_value());

    // The first open releases the first request. Processing events lets the model reach the second
    // request, which then waits for the second open.
    gate.open();
    QCoreApplication::processEvents();
    gate.open();
    // Capped at 20 rounds of event processing, so a stalled generation fails the test instead of
    // hanging it.
    for (int i = 0; i < 20 && !generationDone; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(generationDone);
    EXPECT_FALSE(model->busy());
    EXPECT_EQ(stored().versions.size(), 1);

    // Another copy of the program holding the lock fails every action with the lock message.
    generator->gate = nullptr;
    // With the lock taken from outside, even a selection fails with the lock message and leaves
    // the model idle.
    auto held = library.lock();
    ASSERT_TRUE(held.has_value());
    ASSERT_TRUE(runTask(model->selectVersion(model->state().versions.first())));
    EXPECT_EQ(
        model->error(), QStringLiteral("Character generation is already open in another Glimplet process."));
    EXPECT_FALSE(model->busy());
}

TEST_F(CharacterPackModelTest, AnImageAlreadyOnDiskIsTakenOverWithoutANewRequest)
{
    // The first image reached the disk but its state did not, and the reference photo is gone too.
    storeOperation(preview(QStringLiteral("running")));
    const QByteArray firstImage = imageBytes(Qt::red, QSize(80, 60));
    // OP-0.png is on disk, while the stored operation lists no images and PHOTO.jpg was never
    // written.
    put(QStringLiteral("OP-0.png"), firstImage);
    auto model = makeModel();
    ASSERT_TRUE(model->mayResumeAfterLaunch());

    ASSERT_TRUE(runTask(model->resumeGeneration()));
    EXPECT_EQ(model->error(), std::nullopt);
    // The image found on disk is sent as the character to follow, so only index 1 is requested.
    ASSERT_EQ(generator->requests.size(), 1) << "only the second image is asked for";
    ASSERT_TRUE(generator->requests.first().character.has_value());
    EXPECT_EQ(QImage::fromData(*generator->requests.first().character).size(), QSize(80, 60));

    const CharacterPackState state = stored();
    ASSERT_EQ(state.versions.size(), 1);
    const CharacterPackVersion& version = state.versions.first();
    ASSERT_EQ(version.images.size(), 2);
    EXPECT_EQ(version.images.at(0).assetID, QStringLiteral("OP-0.png"));
    // The adopted image has no pose contract version and no sidecar, while the newly requested one
    // has both.
    EXPECT_EQ(version.images.at(0).poseContractVersion, std::nullopt);
    EXPECT_EQ(fileBytes(QStringLiteral("OP-0.png")), firstImage);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("OP-0.png.json"))));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("OP-1.png.json"))));
    // The missing photo was made again from the character so far.
    EXPECT_EQ(version.referenceFile, QStringLiteral("OP-recovered-photo.jpg"));
    // The recovered photo is made from the adopted image, keeps its 80x60 size, and is what the
    // request sends as the photo.
    EXPECT_EQ(generator->requests.first().photo, fileBytes(QStringLiteral("OP-recovered-photo.jpg")));
    EXPECT_EQ(QImage::fromData(generator->requests.first().photo).size(), QSize(80, 60));
}

TEST_F(CharacterPackModelTest, ANameIsTrimmedAndCutAndABlankNameIsNoAction)
{
    put(QStringLiteral("PHOTO.jpg"), imageBytes(Qt::gray, QSize(40, 30), "jpeg"));
    storeOperation(preview(QStringLiteral("ready")));
    auto model = makeModel();
    ASSERT_TRUE(runTask(model->resumeGeneration()));
    const CharacterPackVersion version = model->state().versions.first();

    QSignalSpy busy(model.get(), &CharacterPackModel::busyChanged);
    // A name that trims to nothing is no action: busy never changes and no name is stored.
    ASSERT_TRUE(runTask(model->renameVersion(version, QStringLiteral("  \n "))));
    EXPECT_EQ(busy.count(), 0);
    EXPECT_FALSE(stored().versions.first().name.has_value());

    // Leading spaces are trimmed before cutting, so 40 x's after two spaces keep 30.
    ASSERT_TRUE(runTask(model->renameVersion(version, QStringLiteral("  ") + QString(40, QLatin1Char('x')))));
    EXPECT_EQ(stored().versions.first().name, QString(30, QLatin1Char('x')));
    // Cut by what the user sees as characters, not by code units.
    const QString flag = QStringLiteral("\U0001F1EB\U0001F1F7");
    // Each flag is two regional indicator symbols outside the BMP, 4 UTF-16 code units. So 31
    // flags cut to 30 leave 120 code units, and no flag is split.
    QString flags;
    for (int i = 0; i < 31; ++i)
        flags += flag;
    ASSERT_TRUE(runTask(model->renameVersion(version, flags)));
    EXPECT_EQ(stored().versions.first().name, flags.left(30 * flag.size()));
}

TEST_F(CharacterPackModelTest, APauseLetsTheImageInFlightFinishAndStopsBeforeTheNext)
{
    AnswerGate gate;
    generator->gate = &gate;
    put(QStringLiteral("PHOTO.jpg"), imageBytes(Qt::gray, QSize(40, 30), "jpeg"));
    storeOperation(preview(QStringLiteral("ready")));
    auto model = makeModel();

    bool done = false;
    auto generation = [](CharacterPackModel* m, bool* finished) -> QCoro::Task<> {
        co_await m->resumeGeneration();
        *finished = true;
    };
    generation(model.get(), &done);
    ASSERT_EQ(generator->requests.size(), 1);
    // The pause is asked for while the first request is held at the gate.
    model->setPauseRequested(true);
    gate.open();
    for (int i = 0; i < 20 && !done; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(done);
    EXPECT_EQ(generator->requests.size(), 1);
    EXPECT_EQ(model->error(), std::nullopt);
    const CharacterPackState state = stored();
    ASSERT_TRUE(state.operation.has_value());
    EXPECT_EQ(state.operation->images.size(), 1);
    // The first image is kept, and the operation is left ready, not paused, with no error.
    EXPECT_EQ(state.operation->status, QStringLiteral("ready"));
}

TEST_F(CharacterPackModelTest, RefusedActionsChangeNothing)
{
    put(QStringLiteral("PHOTO.jpg"), imageBytes(Qt::gray, QSize(40, 30), "jpeg"));
    storeOperation(preview(QStringLiteral("ready")));
    auto model = makeModel();
    // This makes one character with two requests; its reference photo is then deleted so that
    // reopening it fails.
    ASSERT_TRUE(runTask(model->resumeGeneration()));
    CharacterPackVersion version = model->state().versions.first();
    QFile::remove(path(version.referenceFile));
    const QByteArray before = fileBytes(QStringLiteral("library.json"));

    // An unknown version id is refused before anything is sent.
    ASSERT_TRUE(runTask(model->startGeneration(true, QStringLiteral("GONE"))));
    EXPECT_EQ(model->error(), QStringLiteral("This character is no longer in your library."));
    // Reopening without a new photo needs the stored reference, so it answers false with the
    // missing-photo message.
    const auto reopened = runTask(model->reopenVersion(version, std::nullopt, {}));
    ASSERT_TRUE(reopened.has_value());
    EXPECT_FALSE(*reopened);
    EXPECT_EQ(
        model->error(), QStringLiteral("Your reference photo is missing. Redo the photos to continue."));
    ASSERT_TRUE(runTask(model->startGeneration(false, std::nullopt, true)));
    EXPECT_EQ(model->error(), QStringLiteral("Take a photo or upload one first."));
    // No refusal touched library.json, and the request count is still the two from the setup
    // generation.
    EXPECT_EQ(fileBytes(QStringLiteral("library.json")), before);
    EXPECT_EQ(generator->requests.size(), 2);

    // With the photo given, the character leaves the library and its photo and settings are staged.
    const QByteArray photo = imageBytes(Qt::blue, QSize(30, 30), "jpeg");
    // Given a photo, reopening takes the character out of the library and stages that photo, with
    // its saved settings as the changes.
    const auto staged = runTask(model->reopenVersion(version, photo, {}));
    ASSERT_TRUE(staged.has_value());
    EXPECT_TRUE(*staged);
    EXPECT_TRUE(stored().versions.isEmpty());
    EXPECT_EQ(model->photo(), photo);
    EXPECT_EQ(model->changes(), version.settings);
}

TEST_F(CharacterPackModelTest, AvailabilityComesFromTheServiceAndIsAskedAgainAfterAFailedGeneration)
{
    QList<QByteArray> methods;
    // Captured by reference, so reassigning it later changes what the next availability probe
    // gets.
    HttpResult probeAnswer = std::unexpected(HttpError { HttpErrorKind::network, QStringLiteral("offline") });
    auto transport = [&](HttpRequest request) -> QCoro::Task<HttpResult> {
        methods.append(request.method);
        // GET is the availability probe. Every other method is an image request, which the service
        // refuses with a 503 and a message.
        if (request.method == "GET")
            co_return probeAnswer;
        co_return HttpResponse { 503, {}, QByteArrayLiteral("{\"error\":{\"message\":\"Busy.\"}}") };
    };
    auto remote = std::make_shared<RemoteCharacterGenerator>(
        std::optional(QUrl(QStringLiteral("https://characters.example/pack"))), transport);
    put(QStringLiteral("PHOTO.jpg"), imageBytes(Qt::gray, QSize(40, 30), "jpeg"));
    storeOperation(preview(QStringLiteral("ready")));
    CharacterPackModel model(library, remote, nullptr, clock);
    // Before any probe, the service counts as available.
    EXPECT_TRUE(model.serviceAvailability().available);

    ASSERT_TRUE(runTask(model.refreshServiceAvailability()));
    // A network failure on the probe becomes an unavailable service with reason connection and a
    // message for the user.
    EXPECT_EQ(model.serviceAvailability(),
        (CharacterServiceAvailability { false, QStringLiteral("connection"),
            QStringLiteral(
                "Could not check character creation right now. Check your connection and try again."),
            std::nullopt }));
    EXPECT_FALSE(model.isServiceUsable());

    // The service answers the probe again, then refuses the image: the generation fails and the
    // availability is asked for once more.
    probeAnswer
        = HttpResponse { 200, {}, QByteArrayLiteral("{\"available\":false,\"reason\":\"rate_limit\"}") };
    methods.clear();
    ASSERT_TRUE(runTask(model.resumeGeneration()));
    EXPECT_EQ(model.error(), QStringLiteral("Busy."));
    // The failed POST is followed by one GET, so a failed generation triggers a fresh availability
    // check.
    EXPECT_EQ(methods, (QList<QByteArray> { "POST", "GET" }));
    EXPECT_EQ(model.serviceAvailability().reason, QStringLiteral("rate_limit"));
    // Unavailable with reason rate_limit still counts as usable.
    EXPECT_TRUE(model.isServiceUsable()) << "a usage limit still lets stickers be completed";
}

TEST_F(CharacterPackModelTest, TheServiceIsSentTheRequestIDStoredWithTheRunningOperation)
{
    // The service's https address, carried to a local server that notes what the library holds while it
    // answers.
    test::LocalHttpServer server;
    QStringList storedWhileAnswering;
    // The handler reads library.json while each request is being answered and records the request
    // id stored on disk at that moment.
    server.setHandler([&](const test::RecordedRequest&) {
        const CharacterPackState state = stored();
        storedWhileAnswering.append(
            state.operation ? state.operation->requestID.value_or(QString()) : QStringLiteral("(none)"));
        return test::ScriptedReply::json(QByteArrayLiteral("{\"image\":\"")
            + imageBytes(Qt::magenta).toBase64() + QByteArrayLiteral("\",\"model\":\"m\"}"));
    });
    const ServiceTransport standard = ServiceTransports::standard();
    auto remote = std::make_shared<RemoteCharacterGenerator>(
        std::optional(QUrl(QStringLiteral("https://characters.example/pack"))),
        [&server, standard](HttpRequest request) {
            // Only the host changes: the request keeps its path but goes to the local server
            // through the standard transport.
            request.url = server.url(request.url.path());
            return standard(std::move(request));
        });
    put(QStringLiteral("PHOTO.jpg"), imageBytes(Qt::gray, QSize(40, 30), "jpeg"));
    storeOperation(preview(QStringLiteral("ready")));
    CharacterPackModel model(library, remote, nullptr, clock);

    // The 20-second limit allows for real round trips to the local server.
    ASSERT_TRUE(runTask(model.resumeGeneration(), std::chrono::seconds(20)));
    EXPECT_EQ(model.error(), std::nullopt);
    ASSERT_EQ(server.requestCount(), 2);
    ASSERT_EQ(storedWhileAnswering.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto body = Json::parseObject(server.requests().at(i).body);
        ASSERT_TRUE(body.has_value());
        const QString sent = body->value(QStringLiteral("requestID")).toString();
        EXPECT_FALSE(sent.isEmpty());
        // Each body's id must equal the one already on disk, so the model saves the id before it
        // sends the request.
        EXPECT_EQ(sent, storedWhileAnswering.at(i)) << "request " << i;
    }
    EXPECT_NE(storedWhileAnswering.at(0), storedWhileAnswering.at(1)) << "each image has its own request";
    EXPECT_EQ(stored().versions.size(), 1);
}

TEST_F(CharacterPackModelTest, DeletingAndStickerActionsRefuseWithTheirMessageAndChangeNothing)
{
    // The first pose name in the regenerable list, used for the one sticker that may be made
    // again.
    const QString regenerable = regenerableStickerPoses().first().first;
    // "A" has a small pack of the current pose version (nothing to add) with one sticker that can be made
    // again and one that cannot; "B" has no pack.
    const auto libraryWith = [&](std::optional<CharacterPackOperation> pending) {
        CharacterPackState state;
        state.versions = {
            { QStringLiteral("A"), std::nullopt, 0, {},
                { { QStringLiteral("A-0.png"), QStringLiteral("Look"), 2 } }, QStringLiteral("PHOTO.jpg") },
            { QStringLiteral("B"), std::nullopt, 1, {},
                { { QStringLiteral("B-0.png"), QStringLiteral("Look"), 2 } }, QStringLiteral("PHOTO.jpg") },
        };
        state.selectedVersionID = QStringLiteral("A");
        // The pack belongs to A and is stamped with kCurrentPoseVersion, so A has nothing to
        // update.
        state.packs = QList<CharacterPackResult> { { QStringLiteral("PACK"), QStringLiteral("A"),
            { { QStringLiteral("P-0.png"), regenerable, 2 },
                { QStringLiteral("P-1.png"), QStringLiteral("Wave"), 2 } },
            kCurrentPoseVersion } };
        state.operation = std::move(pending);
        return state;
    };
    // A paused pack operation on A, built from the preview helper with its kind and base version
    // changed.
    CharacterPackOperation packForA = preview(QStringLiteral("paused"));
    packForA.kind = QStringLiteral("pack");
    packForA.baseVersionID = QStringLiteral("A");
    // No service URL and an empty transport, so any action that needs the service is refused.
    const auto unconfigured = std::make_shared<RemoteCharacterGenerator>(std::nullopt, ServiceTransport {});

    using Action = std::function<QCoro::Task<>(CharacterPackModel&)>;
    const auto updateStickers = [](const char* version) -> Action {
        // Each action wraps one model call, so every case can be run the same way.
        return [version](CharacterPackModel& m) { return m.updateStickers(QString::fromLatin1(version)); };
    };
    const auto regenerate = [](const char* asset, const char* version) -> Action {
        return [asset, version](CharacterPackModel& m) {
            return m.regenerateSticker(QString::fromLatin1(asset), QString::fromLatin1(version));
        };
    };
    struct Case {
        const char* what;
        std::optional<CharacterPackOperation> pending;
        std::shared_ptr<CharacterImageGenerating> service;
        Action action;
        QString message;
    };
    const Case cases[] = {
        { "delete a character whose generation is pending", packForA, generator,
            [](CharacterPackModel& m) { return m.deleteVersion(m.state().versions.at(0)); },
            QStringLiteral("Pause or finish this character\u2019s generation before deleting it.") },
        { "update stickers while a generation is pending", packForA, generator, updateStickers("A"),
            QStringLiteral("Finish the current generation first.") },
        { "update stickers of a character that is gone", std::nullopt, generator, updateStickers("GONE"),
            QStringLiteral("This character is no longer in your library.") },
        { "update stickers that are up to date", std::nullopt, generator, updateStickers("A"),
            QStringLiteral("This character\u2019s stickers are up to date.") },
        { "update stickers of a character without a pack", std::nullopt, generator, updateStickers("B"),
            QStringLiteral("This character\u2019s stickers are up to date.") },
        { "update stickers without a configured service", std::nullopt, unconfigured, updateStickers("A"),
            QStringLiteral("Character generation is not configured in this build.") },
        { "regenerate a sticker while a generation is pending", packForA, generator,
            regenerate("P-0.png", "A"), QStringLiteral("Finish the current generation first.") },
        { "regenerate a sticker that cannot be made alone", std::nullopt, generator,
            regenerate("P-1.png", "A"),
            QStringLiteral("Choose a saved Curious Lean or Delighted Smile sticker to regenerate.") },
        { "regenerate a sticker of another character", std::nullopt, generator, regenerate("P-0.png", "B"),
            QStringLiteral("Choose a saved Curious Lean or Delighted Smile sticker to regenerate.") },
        { "regenerate a sticker without a configured service", std::nullopt, unconfigured,
            regenerate("P-0.png", "A"),
            QStringLiteral("Character generation is not configured in this build.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        generator->requests.clear();
        // Each case rewrites library.json and builds a fresh model, so a refusal in one case
        // cannot carry over to the next.
        ASSERT_TRUE(library.save(libraryWith(c.pending)));
        const QByteArray before = fileBytes(QStringLiteral("library.json"));
        CharacterPackModel model(library, c.service, nullptr, clock);
        const QString selectedBefore = model.state().selectedVersionID.value_or(QString());

        ASSERT_TRUE(runTask(c.action(model)));
        EXPECT_EQ(model.error(), c.message);
        EXPECT_FALSE(model.busy());
        // A refusal writes nothing, keeps the selection, both characters and any pending
        // operation, and sends no request.
        EXPECT_EQ(fileBytes(QStringLiteral("library.json")), before);
        EXPECT_EQ(model.state().selectedVersionID.value_or(QString()), selectedBefore);
        EXPECT_EQ(model.state().versions.size(), 2);
        EXPECT_EQ(model.state().operation.has_value(), c.pending.has_value());
        EXPECT_TRUE(generator->requests.isEmpty());
    }
}

TEST(CharacterPackModelShared, AlwaysHoldsAnAnalyzerAddressedByTheBundle)
{
    TemporaryDataHome home; // the shared library lives in the user's data folder
    // The address is padded with spaces and newlines; the endpoint check shows they are trimmed.
    qputenv("AvatarServiceURL", " \n https://avatar.example/v1/analyze\n ");
    auto* analyzer = dynamic_cast<GlimpletAvatarTraitAnalyzer*>(CharacterPackModel::shared().traitAnalyzer());
    // Unset straight after the call, so the address does not reach other tests.
    qunsetenv("AvatarServiceURL");
    ASSERT_NE(analyzer, nullptr);
    EXPECT_EQ(analyzer->endpoint(), QUrl(QStringLiteral("https://avatar.example/v1/analyze")));
}

} // namespace

} // namespace glimplet

#include "CharacterPackModelTest.moc"
