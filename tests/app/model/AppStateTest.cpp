/*
 * Tests AppState, the capture library model, on a temporary data home with a fake text recognizer,
 * a fake capture environment and fake pasteboards. The fixture builds AppState lazily from
 * settings, a metadata store, a stack store and a capture service, all sharing one UserDefaults,
 * so a test can put files and stored records in place before the library first scans them. Text
 * recognition runs asynchronously; the fixture waits on the recognizer's call and pending counts,
 * and tests can hold recognitions to check that late or superseded results are dropped. The cases
 * cover re-adding, stacks and their representatives, moving captures with their project files to
 * the Trash, refusing files outside the library, copying to a pasteboard or a file, label editing
 * rules and persistence across a restart.
 */
#include "app/model/AppState.h"

#include "app/model/CaptureKey.h"
#include "core/AppSettings.h"
#include "editor/model/EditorProjectStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/json/Json.h"
#include "support/FakeCaptureEnvironment.h"
#include "support/FakePasteboard.h"
#include "support/FakeTextRecognizer.h"
#include "support/QtPrinters.h"
#include "support/TemporaryDataHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace glimplet;

namespace {

class AppStateTest : public ::testing::Test {
protected:
    // The captures folder has to exist before AppState scans it and before writeCapture saves into
    // it.
    void SetUp() override { QDir().mkpath(home.capturesFolder()); }

    // Takes the defaults as a parameter so the restart test can build two states over a
    // file-backed store; both stores read and write that same store, and the metadata store shares
    // the fixture's recognizer.
    std::unique_ptr<AppState> makeState(UserDefaults& store)
    {
        return std::make_unique<AppState>(settings, std::make_unique<CaptureMetadataStore>(store, recognizer),
            std::make_unique<CaptureStackStore>(store),
            std::make_unique<CaptureService>(settings, captureFakes.environment(), captureFakes.overlays));
    }
    // Built on first use, so anything written to the captures folder or the defaults before the
    // first call is already present when the library loads.
    AppState& state()
    {
        if (!m_state)
            m_state = makeState(defaults);
        return *m_state;
    }

    QString capturePath(const QString& name) const { return home.capturesFolder() + QLatin1Char('/') + name; }

    static QUrl writeImage(const QString& path, QColor colour = Qt::white)
    {
        // A small solid-colour PNG, enough for the library to read and for colour checks after a
        // copy.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    }
    QUrl writeCapture(const QString& name, QColor colour = Qt::white) { return writeImage(capturePath(name), colour); }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        // Fails the current test if the file cannot be opened; existing contents are replaced.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Adds the capture and waits until its analysis has been applied.
    CaptureItem addAnalysed(const QUrl& url, std::optional<QUuid> stack = std::nullopt)
    {
        // Waits in two steps: first until a new recognition has started, then until none is
        // pending. Checking only the pending count could pass before the recognition for this
        // capture had even begun.
        const int before = recognizer->callCount();
        const CaptureItem item = state().addCapture(url, stack);
        EXPECT_TRUE(QTest::qWaitFor([&] { return recognizer->callCount() > before; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return recognizer->pendingCount() == 0; }, 5000));
        return item;
    }

    // Lets held recognitions finish and waits until every one has been delivered.
    void releaseRecognitions()
    {
        // After a hold, recognitions are queued; releasing them and waiting for none to be pending
        // makes their results arrive before the test checks anything.
        recognizer->release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return recognizer->pendingCount() == 0; }, 5000));
    }

    // Hidden files are included so every entry moved to the Trash is counted, whatever its name.
    QStringList trashed() const { return QDir(home.trashFiles()).entryList(QDir::Files | QDir::Hidden); }

    static QList<QUuid> idsOf(const QList<CaptureItem>& items)
    {
        QList<QUuid> ids;
        for (const CaptureItem& item : items)
            ids.append(item.id);
        return ids;
    }

    TemporaryDataHome home;
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    // Shared with the metadata stores, so a test can set lines, hold or release results and count
    // calls on the same object AppState uses.
    std::shared_ptr<FakeTextRecognizer> recognizer = std::make_shared<FakeTextRecognizer>();
    FakeCaptureEnvironment captureFakes;

private:
    // Left empty until state() first creates it.
    std::unique_ptr<AppState> m_state;
};

// The error message expected for every refused deletion.
const QString kLibraryOnly = QStringLiteral("Only screenshots in the capture library can be moved to Trash.");

} // namespace

// Both files and a metadata record for a.png only are written before state() first runs, so
// loading finds two captures but only one metadata key.
TEST_F(AppStateTest, startsWithTheCapturesFolderAndTheStoredMetadata)
{
    writeCapture("a.png");
    writeCapture("b.png");
    // A store with no recognizer, used here only to write the record straight into the shared
    // defaults.
    CaptureMetadataStore(defaults, nullptr).save({ { capturePath("a.png"), { { "Work" }, {}, "" } } });
    EXPECT_EQ(state().captures().size(), 2);
    EXPECT_EQ(state().captureMetadata().keys(), QStringList({ capturePath("a.png") }));
}

// Re-adding a file that is already in the library must replace its entry, not add a second one.
TEST_F(AppStateTest, reAddingAFileLeavesOneEntryAtTheFrontKeepingItsLabelsAndStack)
{
    recognizer->setLines({});
    const QUrl a = writeCapture("a.png");
    const QUrl b = writeCapture("b.png");
    const QUuid stack = QUuid::createUuid();
    const CaptureItem first = addAnalysed(a, stack);
    addAnalysed(b);
    state().addLabel("Work", first);

    QSignalSpy published(&state(), &AppState::capturesChanged);
    // No stack is passed this time, yet the stack from the first add has to survive, and the
    // capturesChanged signal fires exactly once.
    const CaptureItem again = addAnalysed(a);
    EXPECT_EQ(published.size(), 1);
    ASSERT_EQ(state().captures().size(), 2);
    EXPECT_EQ(state().captures().first(), again);
    // The re-added entry gets a new id and a creation time no earlier than before; the label added
    // earlier stays, because metadata follows the file.
    EXPECT_NE(again.id, first.id);
    EXPECT_GE(again.createdAt, first.createdAt);
    EXPECT_EQ(state().getMetadata(again).labels, QStringList({ "Work" }));
    EXPECT_EQ(state().stackStore().stackID(a), stack);
    EXPECT_EQ(state().stackItems(again), QList<CaptureItem>({ again }));
}

TEST_F(AppStateTest, theAnalysisOfANewCaptureIsStoredAndSaved)
{
    // The expected suggestions below are what the analysis derives from these two lines; the
    // recognised text is stored joined with a newline.
    recognizer->setLines({ "Meeting notes", "Flight AB123" });
    const CaptureItem item = addAnalysed(writeCapture("invoice.png"));
    const CaptureMetadata expected { {}, { "Receipt", "Travel", "Work" }, "Meeting notes\nFlight AB123" };
    EXPECT_EQ(state().getMetadata(item), expected);
    // A second store over the same defaults reads back the saved record, which shows it was
    // written out and not only held in memory.
    EXPECT_EQ(CaptureMetadataStore(defaults, nullptr).load().value(captureKey(item.url)), expected);
}

TEST_F(AppStateTest, aLateAnalysisIsDroppedOnceTheCaptureWasDeleted)
{
    recognizer->setLines({ "Invoice total" });
    // Holding keeps the recognition pending, so the capture can be deleted while its analysis is
    // still outstanding.
    recognizer->hold();
    const CaptureItem item = state().addCapture(writeCapture("a.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recognizer->callCount() == 1; }, 5000));
    ASSERT_TRUE(state().deleteCapture(item).has_value());
    // The spy starts after the deletion, so it counts only what the late result would emit.
    QSignalSpy metadataChanges(&state(), &AppState::captureMetadataChanged);

    releaseRecognitions();
    EXPECT_EQ(metadataChanges.size(), 0);
    EXPECT_FALSE(state().captureMetadata().contains(captureKey(item.url)));
    EXPECT_FALSE(CaptureMetadataStore(defaults, nullptr).load().contains(captureKey(item.url)));
}

// Two recognitions for the same file are in flight at once; only the result of the latest add may
// be applied.
TEST_F(AppStateTest, reAddingWhileTheFirstAnalysisRunsAppliesOnlyTheSecond)
{
    const QUrl url = writeCapture("a.png");
    recognizer->hold();
    recognizer->setLines({ "first" });
    state().addCapture(url);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recognizer->callCount() == 1; }, 5000));
    recognizer->setLines({ "second" });
    const CaptureItem second = state().addCapture(url);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recognizer->callCount() == 2; }, 5000));
    QSignalSpy metadataChanges(&state(), &AppState::captureMetadataChanged);

    releaseRecognitions();
    // Exactly one metadata change after both results are released, and it carries "second".
    EXPECT_EQ(metadataChanges.size(), 1);
    EXPECT_EQ(state().getMetadata(second).recognizedText, QStringLiteral("second"));
}

TEST_F(AppStateTest, stacksListTheirMembersOldestFirstAndOneRepresentativeEach)
{
    recognizer->setLines({});
    // Oldest first: loose, s1, s2, odd, s3.
    const QStringList names { "loose.png", "s1.png", "s2.png", "odd.png", "s3.png" };
    for (const QString& name : names)
        writeCapture(name);
    // Stack ids are stored as UUID text; s2 gets the same id in lowercase and still has to count
    // as the same stack.
    const QString stack = Json::uuidText(QUuid::createUuid());
    // A membership entry that is not a UUID counts as no stack.
    defaults.setDictionary(CaptureStackStore::key,
        QVariantMap { { capturePath("s1.png"), stack }, { capturePath("s2.png"), stack.toLower() },
            { capturePath("s3.png"), stack }, { capturePath("odd.png"), QStringLiteral("stack-7") } });
    // This test builds its own AppState because the birth-time reader has to be set on the service
    // before the library scans the folder.
    auto service
        = std::make_unique<CaptureService>(settings, captureFakes.environment(), captureFakes.overlays);
    service->setBirthTimeReader([&](const QFileInfo& info) {
        // Each file's birth time is its index in names in seconds after a fixed moment, so names
        // lists the files oldest first.
        return QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC).addSecs(names.indexOf(info.fileName()));
    });
    AppState library(settings, std::make_unique<CaptureMetadataStore>(defaults, recognizer),
        std::make_unique<CaptureStackStore>(defaults), std::move(service));
    // Captures come newest first, the reverse of names, which is why index 0 is s3 and index 4 is
    // loose.
    const QList<CaptureItem> captures = library.captures();
    ASSERT_EQ(captures.size(), 5);
    const CaptureItem &s3 = captures[0], &odd = captures[1], &s2 = captures[2], &s1 = captures[3],
                      &loose = captures[4];
    ASSERT_EQ(QFileInfo(loose.url.toLocalFile()).fileName(), QStringLiteral("loose.png"));

    // Asking about any member lists the whole stack oldest first; the non-UUID entry leaves odd on
    // its own.
    EXPECT_EQ(idsOf(library.stackItems(s2)), QList<QUuid>({ s1.id, s2.id, s3.id }));
    EXPECT_EQ(idsOf(library.stackItems(odd)), QList<QUuid>({ odd.id }));
    // One representative per stack, its newest member, plus each loose capture, in newest-first
    // order: s3, odd, loose.
    EXPECT_EQ(idsOf(library.stackRepresentatives()), QList<QUuid>({ s3.id, odd.id, loose.id }));

    // A capture without a stack stands alone, even when it is not in the library.
    const CaptureItem stranger { QUuid::createUuid(), QUrl::fromLocalFile("/nowhere/x.png"), QDateTime() };
    EXPECT_EQ(library.stackItems(stranger), QList<CaptureItem>({ stranger }));
    // A member that left the library is not listed, even when asked about it.
    const CaptureItem leaving = s2;
    // Once s2 is deleted it drops out of the listing for the rest of its stack.
    ASSERT_TRUE(library.deleteCapture(leaving).has_value());
    EXPECT_EQ(idsOf(library.stackItems(s1)), QList<QUuid>({ s1.id, s3.id }));
}

TEST_F(AppStateTest, aLibraryWholeInOneStackHasOneRepresentativeTheNewest)
{
    recognizer->setLines({});
    const QUuid stack = QUuid::createUuid();
    addAnalysed(writeCapture("1.png"), stack);
    addAnalysed(writeCapture("2.png"), stack);
    const CaptureItem newest = addAnalysed(writeCapture("3.png"), stack);
    EXPECT_EQ(state().stackRepresentatives(), QList<CaptureItem>({ newest }));
}

// A capture with an editor project and a background asset file; deleting it has to move all three
// files to the Trash.
TEST_F(AppStateTest, deletingMovesCaptureProjectAndSidecarToTheTrashAndForgetsTheLibraryData)
{
    recognizer->setLines({ "text" });
    const CaptureItem item = addAnalysed(writeCapture("shot.png"), QUuid::createUuid());
    const CaptureItem other = addAnalysed(writeCapture("other.png"));
    EditorProjectSnapshot snapshot;
    snapshot.backgroundImageData = QByteArray("backdrop bytes");
    snapshot.backgroundImageAssetName = EditorProjectStore::makeAssetName();
    const EditorProjectStore projects;
    ASSERT_TRUE(projects.save(snapshot, item.url.toLocalFile()).has_value());
    const QString projectPath = projects.projectURL(item.url.toLocalFile());
    // Path of the sidecar file that holds the snapshot's background bytes next to the capture.
    const QString sidecarPath = *projects.assetURL(*snapshot.backgroundImageAssetName, item.url.toLocalFile());
    ASSERT_TRUE(QFileInfo::exists(projectPath) && QFileInfo::exists(sidecarPath));

    const auto deleted = state().deleteCapture(item);
    ASSERT_TRUE(deleted.has_value()) << deleted.error().message().toStdString();
    EXPECT_EQ(state().captures(), QList<CaptureItem>({ other }));
    EXPECT_FALSE(QFileInfo::exists(item.url.toLocalFile()));
    EXPECT_FALSE(QFileInfo::exists(projectPath));
    EXPECT_FALSE(QFileInfo::exists(sidecarPath));
    // Exactly three trashed entries: the image, the project and the sidecar.
    EXPECT_EQ(trashed().size(), 3);
    EXPECT_TRUE(trashed().contains("shot.png"));
    EXPECT_TRUE(trashed().contains(QFileInfo(projectPath).fileName()));
    // The stack membership and the metadata record are dropped from memory and from the defaults,
    // while the other capture's record stays.
    EXPECT_EQ(state().stackStore().stackID(item.url), std::nullopt);
    EXPECT_FALSE(state().captureMetadata().contains(captureKey(item.url)));
    EXPECT_FALSE(CaptureMetadataStore(defaults, nullptr).load().contains(captureKey(item.url)));
    EXPECT_TRUE(CaptureMetadataStore(defaults, nullptr).load().contains(captureKey(other.url)));

    // Without a project file there is nothing more to move.
    ASSERT_TRUE(state().deleteCapture(other).has_value());
    EXPECT_EQ(trashed().size(), 4);
}

// Four refused cases: a file elsewhere, a link inside the captures folder pointing elsewhere, a
// path through a linked folder, and a file in the folder that is not in the library.
TEST_F(AppStateTest, deletingOutsideTheLibraryIsRefusedAndChangesNothing)
{
    recognizer->setLines({});
    const QString elsewhere = home.root() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    const CaptureItem outside = addAnalysed(writeImage(elsewhere + QStringLiteral("/outside.png")));
    // A link in the captures folder to a file that lies elsewhere.
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/outside.png"), capturePath("link.png")));
    const CaptureItem linked = addAnalysed(QUrl::fromLocalFile(capturePath("link.png")));
    // A captures folder reached through a link to a folder elsewhere.
    ASSERT_TRUE(QFile::link(elsewhere, home.root() + QStringLiteral("/alias")));
    const CaptureItem aliased = addAnalysed(QUrl::fromLocalFile(home.root() + QStringLiteral("/alias/outside.png")));
    // Written after state() has already loaded, and given a fresh id that matches no entry, so it
    // lies in the folder but is not part of the library.
    const CaptureItem gone { QUuid::createUuid(), writeCapture("inside.png"), QDateTime::currentDateTimeUtc() };
    const QList<CaptureItem> before = state().captures();

    // Every case must fail with the same library-only error and leave the captures, the files and
    // the Trash unchanged.
    for (const CaptureItem& item : { outside, linked, aliased, gone }) {
        const auto deleted = state().deleteCapture(item);
        ASSERT_FALSE(deleted.has_value()) << item.url.toString().toStdString();
        EXPECT_EQ(deleted.error().message(), kLibraryOnly);
        EXPECT_EQ(deleted.error(), LibraryError { CaptureError::failed(kLibraryOnly) });
    }
    EXPECT_EQ(state().captures(), before);
    EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/outside.png")));
    EXPECT_TRUE(QFileInfo::exists(capturePath("inside.png")));
    EXPECT_TRUE(trashed().isEmpty());
}

TEST_F(AppStateTest, aProjectFileThatCannotBeReadStopsTheDeletionBeforeAnyChange)
{
    recognizer->setLines({ "keep me" });
    const CaptureItem item = addAnalysed(writeCapture("shot.png"));
    const QString projectPath = EditorProjectStore().projectURL(item.url.toLocalFile());
    // A project file that cannot be decoded has to make the deletion fail before anything is
    // moved.
    writeBytes(projectPath, "{ this is no project");
    const auto metadataBefore = state().captureMetadata();

    const auto deleted = state().deleteCapture(item);
    ASSERT_FALSE(deleted.has_value());
    // The failure carries an EditorProjectError of kind decode, and the capture, its metadata, its
    // files and the Trash all stay as they were.
    ASSERT_TRUE(std::holds_alternative<EditorProjectError>(deleted.error().cause));
    EXPECT_EQ(std::get<EditorProjectError>(deleted.error().cause).kind, EditorProjectError::Kind::decode);
    EXPECT_EQ(state().captures(), QList<CaptureItem>({ item }));
    EXPECT_EQ(state().captureMetadata(), metadataBefore);
    EXPECT_TRUE(QFileInfo::exists(item.url.toLocalFile()));
    EXPECT_TRUE(QFileInfo::exists(projectPath));
    EXPECT_TRUE(trashed().isEmpty());
}

// Deleting a stack goes member by member from oldest to newest and stops at the first failure,
// without undoing the members already moved.
TEST_F(AppStateTest, aStackDeletionThatFailsOnItsThirdCaptureLeavesTheFirstTwoDeleted)
{
    recognizer->setLines({});
    const QUuid stack = QUuid::createUuid();
    const CaptureItem s1 = addAnalysed(writeCapture("s1.png"), stack);
    const CaptureItem s2 = addAnalysed(writeCapture("s2.png"), stack);
    const CaptureItem s3 = addAnalysed(writeCapture("s3.png"), stack);
    const CaptureItem s4 = addAnalysed(writeCapture("s4.png"), stack);
    // The third file vanished behind the library's back, so it cannot go to the Trash.
    ASSERT_TRUE(QFile::remove(s3.url.toLocalFile()));

    const auto deleted = state().deleteStack(s4);
    ASSERT_FALSE(deleted.has_value());
    EXPECT_TRUE(std::holds_alternative<FileError>(deleted.error().cause));
    // s1 and s2 are in the Trash; s3, whose file is missing, and s4 after it are still in the
    // library.
    EXPECT_EQ(idsOf(state().captures()), QList<QUuid>({ s4.id, s3.id }));
    EXPECT_EQ(trashed(), QStringList({ "s1.png", "s2.png" }));

    // Retrying fails again on s3 until its file exists once more; after that the rest of the stack
    // is deleted.
    EXPECT_FALSE(state().deleteStack(s4).has_value()) << "still stuck on the vanished file";
    writeCapture("s3.png");
    ASSERT_TRUE(state().deleteStack(s4).has_value());
    EXPECT_TRUE(state().captures().isEmpty());
}

TEST_F(AppStateTest, copiesAStillAsPngThenTiffAndAGifAsItsBytesWithItsAddress)
{
    // Items that were never added to the library can still be copied.
    const CaptureItem still { QUuid::createUuid(), writeCapture("still.png", Qt::red), QDateTime() };
    FakePasteboard pasteboard;
    ASSERT_TRUE(state().copyToPasteboard(pasteboard, still));
    // The pasteboard is cleared and then written once, with one item holding PNG first and TIFF
    // second.
    EXPECT_EQ(pasteboard.calls, QStringList({ "clear", "write" }));
    ASSERT_EQ(pasteboard.contents.size(), 1);
    EXPECT_EQ(pasteboard.contents.first().types(), QStringList({ "image/png", "image/tiff" }));
    EXPECT_EQ(QImage::fromData(pasteboard.contents.first().data("image/png")).pixelColor(3, 3), QColor(Qt::red));

    // The GIF is chosen by its extension in any case; its bytes are not a real GIF, so they are
    // copied as they are, without decoding.
    const QString gifPath = capturePath("moving.GIF");
    writeBytes(gifPath, "GIF89a and the rest");
    const CaptureItem gif { QUuid::createUuid(), QUrl::fromLocalFile(gifPath), QDateTime() };
    FakePasteboard gifBoard;
    ASSERT_TRUE(state().copyToPasteboard(gifBoard, gif));
    ASSERT_EQ(gifBoard.contents.size(), 1);
    const PasteboardItem& item = gifBoard.contents.first();
    EXPECT_EQ(item.data("image/gif"), QByteArray("GIF89a and the rest"));
    // A GIF is sent with its file address as a URI list, and no PNG copy is added.
    EXPECT_TRUE(item.has("text/uri-list"));
    EXPECT_FALSE(item.has("image/png"));
}

TEST_F(AppStateTest, aFileThatCannotBeReadLeavesThePasteboardUntouched)
{
    writeBytes(capturePath("broken.png"), "not an image");
    const CaptureItem broken { QUuid::createUuid(), QUrl::fromLocalFile(capturePath("broken.png")), QDateTime() };
    const CaptureItem missingGif { QUuid::createUuid(), QUrl::fromLocalFile(capturePath("gone.gif")), QDateTime() };
    FakePasteboard pasteboard;
    EXPECT_FALSE(state().copyToPasteboard(pasteboard, broken));
    EXPECT_FALSE(state().copyToPasteboard(pasteboard, missingGif));
    // An unreadable image or a missing GIF returns false before the pasteboard is cleared, so no
    // call is recorded.
    EXPECT_TRUE(pasteboard.calls.isEmpty());

    FakePasteboard refusing;
    refusing.acceptsWrites = false;
    const CaptureItem still { QUuid::createUuid(), writeCapture("still.png"), QDateTime() };
    // A pasteboard that refuses the write makes the copy fail even when the file can be read.
    EXPECT_FALSE(state().copyToPasteboard(refusing, still));
}

TEST_F(AppStateTest, copyingAFileReplacesTheTargetAndACopyOntoItselfDoesNothing)
{
    const CaptureItem item { QUuid::createUuid(), writeCapture("a.png", Qt::blue), QDateTime() };
    const QByteArray original = [&] {
        QFile file(item.url.toLocalFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QString target = home.root() + QStringLiteral("/exported.png");
    writeBytes(target, "older export");
    // An existing file at the target is replaced by the capture's bytes.
    ASSERT_TRUE(state().copyFile(item, QUrl::fromLocalFile(target)).has_value());
    QFile copied(target);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), original);

    ASSERT_TRUE(QFile::link(home.capturesFolder(), home.root() + QStringLiteral("/captures-link")));
    // The same file reached directly, through "." and "..", or through a linked folder counts as a
    // copy onto itself: it succeeds and leaves the bytes unchanged.
    for (const QString& same : { capturePath("a.png"), home.capturesFolder() + QStringLiteral("/./x/../a.png"),
             home.root() + QStringLiteral("/captures-link/a.png") }) {
        ASSERT_TRUE(state().copyFile(item, QUrl::fromLocalFile(same)).has_value()) << same.toStdString();
        QFile self(item.url.toLocalFile());
        ASSERT_TRUE(self.open(QIODevice::ReadOnly));
        EXPECT_EQ(self.readAll(), original);
    }
    // A target in a folder that does not exist makes the copy fail.
    EXPECT_FALSE(state().copyFile(item, QUrl::fromLocalFile(home.root() + QStringLiteral("/no/such/folder/x.png")))
                     .has_value());
}

TEST_F(AppStateTest, labelEditsFollowTheirRules)
{
    const CaptureItem item { QUuid::createUuid(), writeCapture("a.png"), QDateTime() };
    const CaptureItem other { QUuid::createUuid(), writeCapture("b.png"), QDateTime() };
    QSignalSpy writes(&defaults, &UserDefaults::changed);

    // A label made only of whitespace creates no record and writes nothing to the defaults.
    state().addLabel(" \n\t", item);
    EXPECT_TRUE(state().captureMetadata().isEmpty());
    EXPECT_EQ(writes.size(), 0) << "a blank label stores and saves nothing";

    state().applyAnalysis(item, "text", { "Design", "Travel", "work" });
    // Labels are trimmed, so "Design\n" becomes "Design", and an applied label is taken out of the
    // suggestions.
    state().addLabel("Design\n", item);
    EXPECT_EQ(state().getMetadata(item), (CaptureMetadata { { "Design" }, { "Travel", "work" }, "text" }));
    state().addLabel("design", item);
    EXPECT_EQ(state().getMetadata(item).labels, QStringList({ "Design" })) << "a label in another case changes nothing";
    // Adding "Work" also removes the suggestion "work", so suggestions are matched ignoring case.
    state().addLabel("Work", item);
    EXPECT_EQ(state().getMetadata(item), (CaptureMetadata { { "Design", "Work" }, { "Travel" }, "text" }));
    state().addLabel("apple", item);
    // Labels are kept sorted ignoring case: apple, Design, Work.
    EXPECT_EQ(state().getMetadata(item).labels, QStringList({ "apple", "Design", "Work" }));

    // A new analysis replaces the suggestions but leaves out any that are already applied, so only
    // "Code" remains.
    state().applyAnalysis(item, "again", { "Work", "Code" });
    EXPECT_EQ(state().getMetadata(item).suggestedLabels, QStringList({ "Code" }));

    // Goes around addLabel to store a second label differing only in case, so the removal below
    // can be checked against both.
    state().updateMetadata(item, [](CaptureMetadata& record) { record.labels.append("work"); });
    // Removal ignores case and drops both "Work" and "work" while leaving the suggestions alone.
    state().removeLabel("WORK", item);
    EXPECT_EQ(state().getMetadata(item).labels, QStringList({ "apple", "Design" }));
    EXPECT_EQ(state().getMetadata(item).suggestedLabels, QStringList({ "Code" }));

    const int writesBefore = writes.size();
    // Removing a label from a capture with no record still creates an empty record and writes the
    // defaults.
    state().removeLabel("Anything", other);
    EXPECT_TRUE(state().captureMetadata().contains(captureKey(other.url)));
    EXPECT_EQ(state().getMetadata(other), CaptureMetadata {});
    EXPECT_GT(writes.size(), writesBefore);
    // The saved record for item matches the in-memory one after all these edits.
    EXPECT_EQ(CaptureMetadataStore(defaults, nullptr).load().value(captureKey(item.url)), state().getMetadata(item));
}

// allLabels merges applied labels and suggestions from every capture, keeps "A" and "a" as
// separate entries and sorts ignoring case.
TEST_F(AppStateTest, allLabelsGathersLabelsAndSuggestionsSortedIgnoringCase)
{
    const CaptureItem a { QUuid::createUuid(), writeCapture("a.png"), QDateTime() };
    const CaptureItem b { QUuid::createUuid(), writeCapture("b.png"), QDateTime() };
    state().addLabel("b", a);
    state().addLabel("A", b);
    state().applyAnalysis(a, "", { "a", "b" }); // "b" is applied there already, so only "a" is suggested
    const QStringList labels = state().allLabels();
    ASSERT_EQ(labels.size(), 3);
    // "A" and "a" sort equal when case is ignored, so only the set of the first two entries is
    // checked.
    EXPECT_EQ(QSet<QString>(labels.begin(), labels.begin() + 2), QSet<QString>({ "A", "a" }));
    EXPECT_EQ(labels.last(), QStringLiteral("b"));
}

TEST_F(AppStateTest, labelsTextAndStacksSurviveARestart)
{
    // A defaults file inside the temporary home, so a second UserDefaults can read back what the
    // first one wrote.
    const QString defaultsPath = home.root() + QStringLiteral("/config/defaults.json");
    const QUuid stack = QUuid::createUuid();
    CaptureMetadata expected;
    QList<QUuid> stackedIds;
    {
        UserDefaults stored(defaultsPath);
        auto first = makeState(stored);
        recognizer->setLines({ "Pull request", "merged" });
        const CaptureItem one = first->addCapture(writeCapture("one.png"), stack);
        first->addCapture(writeCapture("two.png"), stack);
        // Waits until both analyses have been stored before labelling and reading the expected
        // record.
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->captureMetadata().size() == 2; }, 5000));
        first->addLabel("Release", one);
        expected = first->getMetadata(one);
        // Writes the defaults to disk before the first state and its store go out of scope.
        ASSERT_TRUE(stored.flush());
    }
    UserDefaults reread(defaultsPath);
    auto second = makeState(reread);
    ASSERT_EQ(second->captures().size(), 2);
    // Looks captures up by path and returns an empty item when none matches.
    const auto byName = [&](const QString& name) {
        for (const CaptureItem& item : second->captures()) {
            if (item.url.toLocalFile() == capturePath(name))
                return item;
        }
        return CaptureItem {};
    };
    EXPECT_EQ(second->getMetadata(byName("one.png")), expected);
    // The reread record keeps the label, the suggestion and the recognised text, and both captures
    // are still in one stack with one representative.
    EXPECT_EQ(expected, (CaptureMetadata { { "Release" }, { "Code" }, "Pull request\nmerged" }));
    EXPECT_EQ(second->stackItems(byName("one.png")).size(), 2);
    EXPECT_EQ(second->stackRepresentatives().size(), 1);
    EXPECT_EQ(second->stackStore().stackID(byName("two.png").url), stack);
}
