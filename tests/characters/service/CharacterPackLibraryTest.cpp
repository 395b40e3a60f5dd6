/*
 * Checks the on-disk character pack library against a temporary folder. It covers owner-only
 * permissions, saves that leave no extra files, refused filenames, an exclusive lock, an
 * unreadable state file left untouched, and relabelling of old images during normalisation. The
 * fixture builds a new library value on each call over one temporary root, so every instance in a
 * test sees the same files. The sidecar helper writes per-image metadata through the library
 * itself. A parameterised suite repeats a save and a write on each simulated full disk and checks
 * that the stored bytes survive.
 */
#include "characters/service/CharacterPackLibrary.h"

#include "characters/service/CharacterGenerationMetadata.h"
#include "support/FullDisk.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace glimplet {

namespace {

// Sidecars saved strictly before this savedAt are relabelled, and one saved exactly at it is not.
// The tests pair it with kCutoff - 0.001 and kCutoff - 1000 to probe both sides.
constexpr double kCutoff = 813965102.589;

// Returns the permission and special bits of path. If stat fails, the zero-initialised info makes
// the result 0, so a missing path fails the mode expectations instead of matching them.
mode_t modeOf(const QString& path)
{
    struct stat info { };
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

class CharacterPackLibraryTest : public testing::Test {
protected:
    // The root sits two folders below the temporary directory, so the first save also has to
    // create support, whose mode is checked as 0700.
    QString rootPath() const { return m_folder.filePath(QStringLiteral("support/CharacterPacks")); }
    // A new library value per call is enough because all state lives in files under rootPath.
    CharacterPackLibrary library() const { return CharacterPackLibrary(rootPath()); }

    // A sidecar for `asset`; savedAt absent when nullopt.
    void sidecar(const QString& asset, std::optional<double> savedAt, std::optional<QString> poseName = {},
        std::optional<qint64> contract = {})
    {
        QByteArray bytes;
        if (savedAt) {
            CharacterGenerationMetadata metadata;
            metadata.savedAt = *savedAt;
            metadata.poseName = poseName;
            metadata.poseContractVersion = contract;
            bytes = metadata.encode().value();
        } else {
            // Valid JSON with a pose name but no savedAt, so this image cannot qualify by date.
            bytes = QByteArrayLiteral(R"({"poseName": "waving"})");
        }
        // Sidecars are stored beside images as the asset name plus .json, through the same
        // filename checks as any other write.
        ASSERT_TRUE(library().write(bytes, asset + QStringLiteral(".json")).has_value());
    }

    // QTemporaryDir removes itself and its contents when the fixture is destroyed, so each test
    // starts from an empty root.
    QTemporaryDir m_folder;
};

CharacterPackImage image(const QString& asset, const QString& pose, std::optional<qint64> contract = {})
{
    return { asset, pose, contract };
}

TEST_F(CharacterPackLibraryTest, WritesAtomicallyOwnerOnlyAndRefusesNamesThatLeaveTheFolder)
{
    const CharacterPackLibrary lib = library();
    ASSERT_TRUE(lib.save(CharacterPackState::empty()).has_value());
    // The second save replaces library.json; the listing, which includes hidden files, then shows
    // no temporary file left behind.
    ASSERT_TRUE(lib.save(CharacterPackState::empty()).has_value());
    EXPECT_EQ(QDir(rootPath()).entryList(QDir::Files | QDir::Hidden), QStringList({ "library.json" }));
    // Owner-only access: 0600 for the file and 0700 for both folders the library created.
    EXPECT_EQ(modeOf(rootPath() + QStringLiteral("/library.json")), 0600u);
    EXPECT_EQ(modeOf(rootPath()), 0700u);
    EXPECT_EQ(modeOf(m_folder.filePath(QStringLiteral("support"))), 0700u);
    EXPECT_EQ(lib.loadState()->versions.size(), 0);

    // Empty names, names with a slash, names containing '..' anywhere (even a..b.png, which would
    // stay inside) and absolute names all get the same message.
    for (const char* name : { "", "sub/file.png", "../escape.png", "a..b.png", "/etc/passwd" }) {
        const auto written = lib.write(QByteArrayLiteral("x"), QString::fromUtf8(name));
        ASSERT_FALSE(written.has_value()) << name;
        EXPECT_EQ(written.error().message, QStringLiteral("Invalid local character filename.")) << name;
    }
    // No refused write created anything, either in the root or in its parent.
    EXPECT_EQ(QDir(rootPath()).entryList(QDir::Files | QDir::Hidden), QStringList({ "library.json" }));
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("support/escape.png"))));
}

TEST_F(CharacterPackLibraryTest, LockIsExclusiveEvenWithinOneProcess)
{
    const CharacterPackLibrary lib = library();
    auto first = lib.lock();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(modeOf(rootPath() + QStringLiteral("/library.lock")), 0600u);
    // A second lock from the same process is refused, not re-entered.
    const auto second = lib.lock();
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error().message,
        QStringLiteral("Character generation is already open in another Glimplet process."));
    first->release();
    EXPECT_TRUE(lib.lock().has_value());
    // Releasing ends the hold but leaves library.lock on disk.
    EXPECT_TRUE(QFile::exists(rootPath() + QStringLiteral("/library.lock")));
}

TEST_F(CharacterPackLibraryTest, LoadingLeavesAnUnreadableStateFileAsItIs)
{
    const CharacterPackLibrary lib = library();
    // write() stores raw bytes, so a file without a versions array can be planted under the state
    // file's name.
    ASSERT_TRUE(lib.write(QByteArrayLiteral(R"({"packs": []})"), QStringLiteral("library.json")).has_value());
    // Decoding fails because versions is missing, and loadState reports that instead of replacing
    // the file.
    EXPECT_FALSE(lib.loadState().has_value());
    QFile file(rootPath() + QStringLiteral("/library.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(R"({"packs": []})"));
}

TEST_F(CharacterPackLibraryTest, NormalisationRelabelsOnlyOldImagesOfLegacyOwners)
{
    // Legacy: one foundation look without a contract version among the first two images.
    CharacterPackVersion legacy { QStringLiteral("L"), {}, 0, {}, {}, QStringLiteral("l.jpg") };
    legacy.images
        = { image("l0", "warm smile", 1), image("l1", "relaxed friendly"), image("shared", "upset") };
    // Not legacy: both looks carry a version, and a later image never counts.
    CharacterPackVersion current { QStringLiteral("C"), {}, 1, {}, {}, QStringLiteral("c.jpg") };
    current.images = { image("c0", "relaxed friendly", 1), image("c1", "warm smile", 1),
        image("c2", "relaxed friendly"), image("c3", "upset") };

    CharacterPackState state;
    state.versions = { legacy, current };
    CharacterPackResult pack { QStringLiteral("P"), QStringLiteral("L"), {}, {} };
    // Each image probes one sidecar case: exactly at the cutoff, just before it, a sidecar naming
    // a pose with a contract, an empty pose name, no savedAt, no sidecar at all, and a pose name
    // without a contract.
    pack.images = { image("atCutoff", "upset"), image("justBefore", "upset"), image("named", "upset", 1),
        image("emptyName", "melting"), image("noSavedAt", "upset"), image("noSidecar", "upset"),
        image("nameWithoutContract", "upset", 1) };
    // Q belongs to the non-legacy character C but shares the asset named shared with L's version.
    CharacterPackResult otherPack { QStringLiteral("Q"), QStringLiteral("C"), { image("shared", "upset") },
        {} };
    state.packs = QList<CharacterPackResult> { pack, otherPack };
    CharacterPackOperation preview;
    preview.kind = QStringLiteral("preview");
    // With a pose version set, the preview counts as a legacy owner; the last block checks the
    // opposite.
    preview.poseVersion = 5;
    preview.images = { image("op0", "upset") };
    state.operation = preview;

    const double before = kCutoff - 1000;
    for (const char* asset : { "l0", "l1", "shared", "c0", "c1", "c2", "c3", "op0" })
        sidecar(QString::fromUtf8(asset), before);
    sidecar(QStringLiteral("atCutoff"), kCutoff);
    sidecar(QStringLiteral("justBefore"), kCutoff - 0.001);
    sidecar(QStringLiteral("named"), before, QStringLiteral("waving"), 3);
    sidecar(QStringLiteral("emptyName"), before, QString());
    sidecar(QStringLiteral("noSavedAt"), std::nullopt);
    sidecar(QStringLiteral("nameWithoutContract"), before, QStringLiteral("waving"));

    const CharacterPackLibrary lib = library();
    CharacterPackState normalized = state;
    // A copy is normalised so that state keeps its original labels for the preview check at the
    // end.
    lib.normalize(normalized);

    // Renders each image as pose/contract, with - for no contract, so whole lists compare as one
    // QStringList.
    auto labelOf = [](const CharacterPackImage& i) {
        return i.pose + QStringLiteral("/")
            + (i.poseContractVersion ? QString::number(*i.poseContractVersion) : QStringLiteral("-"));
    };
    auto labels = [&](const QList<CharacterPackImage>& images) {
        QStringList list;
        for (const CharacterPackImage& i : images)
            list << labelOf(i);
        return list;
    };
    // l0 keeps its label because it already has a contract. l1 and shared, saved before the cutoff
    // without one, get new names with contract 1.
    EXPECT_EQ(labels(normalized.versions[0].images),
        QStringList({ "warm smile/1", "pointing left/1", "curious lean/1" }));
    // C is not legacy, so even its uncontracted c2 and c3 stay as they were.
    EXPECT_EQ(labels(normalized.versions[1].images),
        QStringList({ "relaxed friendly/1", "warm smile/1", "relaxed friendly/-", "upset/-" }));
    // By position: atCutoff is not before the cutoff and stays; justBefore is relabelled; named
    // takes waving/3 from its sidecar; an empty sidecar name is relabelled; noSavedAt and
    // noSidecar stay; a name without a contract gives waving/-.
    EXPECT_EQ(labels((*normalized.packs)[0].images),
        QStringList({ "upset/-", "curious lean/1", "waving/3", "delighted smile/1", "upset/-", "upset/-",
            "waving/-" }));
    // The legacy character is handled first, so the same file gets its result in the other pack too.
    EXPECT_EQ(labels((*normalized.packs)[1].images), QStringList({ "curious lean/1" }));
    EXPECT_EQ(labels(normalized.operation->images), QStringList({ "curious lean/1" }));

    // Only labels change, and running it again changes nothing more.
    EXPECT_EQ(normalized.versions.size(), 2);
    EXPECT_EQ((*normalized.packs)[0].images.size(), 7);
    CharacterPackState twice = normalized;
    lib.normalize(twice);
    // Comparing encoded bytes checks every field after a second pass, not only the labels.
    EXPECT_EQ(twice.encode().value(), normalized.encode().value());

    // A preview without a pose version is no legacy owner.
    state.operation->poseVersion.reset();
    // state still holds the original labels, so op0 keeps upset/- only because its owner no longer
    // qualifies.
    lib.normalize(state);
    EXPECT_EQ(labelOf(state.operation->images[0]), QStringLiteral("upset/-"));
}

} // namespace

// On a full disk the library's state and images stay as they were and the save reports why it failed.
class CharacterPackLibraryFullDiskTest : public test::FullDiskTest { };

TEST_P(CharacterPackLibraryFullDiskTest, AFailedSaveKeepsTheStoredFiles)
{
    // The library lives on the simulated disk, so filling the disk affects both the save and the
    // write.
    const CharacterPackLibrary lib(disk.filePath(QStringLiteral("CharacterPacks")));
    ASSERT_TRUE(lib.save(CharacterPackState::empty()).has_value());
    // The later 900-byte write would overwrite these 600 bytes if it succeeded.
    ASSERT_TRUE(lib.write(QByteArray(600, 'p'), QStringLiteral("A.png")).has_value());
    const QString folder = disk.filePath(QStringLiteral("CharacterPacks"));
    const auto read = [&](const char* name) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray state = read("library.json");
    ASSERT_FALSE(state.isEmpty());

    ASSERT_TRUE(disk.makeFull());
    const auto saved = lib.save(CharacterPackState::empty());
    const auto written = lib.write(QByteArray(900, 'q'), QStringLiteral("A.png"));
    // Room is made before any ASSERT can return early, so a failing case never leaves the disk
    // full.
    disk.makeRoom();
    ASSERT_FALSE(saved.has_value());
    EXPECT_FALSE(saved.error().message.isEmpty());
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(read("library.json"), state);
    EXPECT_EQ(read("A.png"), QByteArray(600, 'p'));
    // Only the two original files remain; neither failed attempt leaves a partial or temporary
    // file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({ "A.png", "library.json" }));
}

INSTANTIATE_TEST_SUITE_P(
    Disks, CharacterPackLibraryFullDiskTest, ::testing::ValuesIn(test::FullDisk::kinds()), test::FullDisk::testName);

} // namespace glimplet
