/*
 * Keeps the on-disk character library: its folder, an exclusive lock, the state file and the files
 * written beside it, and it upgrades old pose labels when the state is loaded. lock opens the lock
 * file and takes a non-blocking flock, which CharacterPackLibraryLock gives up when destroyed,
 * move-assigned or released. Every write runs ensureRoot, then the name check in fileURL, then
 * FileOps' atomic write. loadState decodes library.json and hands it to normalize, which reads
 * each image's JSON sidecar once per asset ID and renames poses from those sidecars or from the
 * first pose contract.
 */
#include "characters/service/CharacterPackLibrary.h"

#include "characters/service/CharacterGenerationMetadata.h"
#include "characters/service/CharacterPoseCatalogue.h"
#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace glimplet {

namespace {

// Messages that end up in CharacterPackFailure and so can be shown in the window.
const QString kInvalidNameMessage = QStringLiteral("Invalid local character filename.");
const QString kLockOpenMessage = QStringLiteral("Your local character library could not be opened.");
const QString kLockHeldMessage
    = QStringLiteral("Character generation is already open in another Glimplet process.");

// Images saved before this moment (seconds since 2001-01-01 UTC, 2026-10-17 21:25:02.589 UTC) may carry the
// legacy pose names, which meant other poses than the same words do now.
constexpr double kRelabellingCutoff = 813965102.589;

// The names that the legacy names at the same position stand for under the first pose contract.
const QStringList& contractOneNames()
{
    // Entry i replaces entry i of legacyPoseNames(); normalize indexes this list with a row found
    // in that one, so the two lists have to stay in the same order.
    static const QStringList names {
        QStringLiteral("pointing left"),
        QStringLiteral("welcoming wave"),
        QStringLiteral("pointing right"),
        QStringLiteral("pointing up"),
        QStringLiteral("pointing down"),
        QStringLiteral("presenting with open palm"),
        QStringLiteral("thinking with hand at chin"),
        QStringLiteral("confused shrug"),
        QStringLiteral("celebrating"),
        QStringLiteral("thumbs up"),
        QStringLiteral("both thumbs up"),
        QStringLiteral("arms crossed"),
        QStringLiteral("surprised"),
        QStringLiteral("curious lean"),
        QStringLiteral("gentle facepalm"),
        QStringLiteral("applauding"),
        QStringLiteral("peace sign"),
        QStringLiteral("heart hands"),
        QStringLiteral("explaining with one hand"),
        QStringLiteral("delighted smile"),
    };
    return names;
}

// Only the message of a file error is kept.
CharacterPackFailure fileFailure(const FileError& error)
{
    return { error.message };
}

} // namespace

// The source is left with -1, so only one object ever unlocks and closes the descriptor.
CharacterPackLibraryLock::CharacterPackLibraryLock(CharacterPackLibraryLock&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{ }

CharacterPackLibraryLock& CharacterPackLibraryLock::operator=(CharacterPackLibraryLock&& other) noexcept
{
    // Without this check, assigning a lock to itself would release the descriptor and then take
    // back the closed one.
    if (this != &other) {
        release();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

void CharacterPackLibraryLock::release()
{
    // -1 means nothing is held, so a moved-from lock, or a second release, does nothing.
    if (m_descriptor < 0)
        return;
    ::flock(m_descriptor, LOCK_UN);
    ::close(m_descriptor);
    // Reset so the destructor after an explicit release does not close the descriptor a second
    // time.
    m_descriptor = -1;
}

QString CharacterPackLibrary::defaultRoot()
{
    // Under Linux this is normally ~/.local/share/Glimplet/CharacterPacks.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Glimplet/CharacterPacks");
}

// No root given means the default folder; passing one points the library at another folder.
CharacterPackLibrary::CharacterPackLibrary(std::optional<QString> root)
    : m_root(root ? std::move(*root) : defaultRoot())
{ }

CharacterLibraryResult<void> CharacterPackLibrary::ensureRoot() const
{
    // An existing folder counts as success; any failure keeps only its message.
    if (auto made = FileOps::makeFolder(m_root, 0700); !made)
        return std::unexpected(fileFailure(made.error()));
    return {};
}

CharacterLibraryResult<CharacterPackLibraryLock> CharacterPackLibrary::lock() const
{
    if (auto root = ensureRoot(); !root)
        return std::unexpected(root.error());
    // encodeName gives the local 8-bit file name that ::open needs.
    const QByteArray path = QFile::encodeName(QDir(m_root).filePath(QString::fromLatin1(kLockFileName)));
    int descriptor = -1;
    // An open interrupted by a signal is retried; any other error ends the loop.
    do {
        // O_NOFOLLOW refuses a symbolic link at the lock path, O_CLOEXEC keeps the descriptor out
        // of child processes, and O_CREAT makes the file, mode 0600, the first time.
        descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (descriptor < 0 && errno == EINTR);
    // errno is not passed on; the user sees only the general message.
    if (descriptor < 0)
        return std::unexpected(CharacterPackFailure { kLockOpenMessage });
    // The lock belongs to the open file: a second descriptor is refused even within this process.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        // The descriptor is closed first, so a refused lock leaves nothing open.
        return std::unexpected(CharacterPackFailure { kLockHeldMessage });
    }
    // The lock object now owns the descriptor; the lock lasts as long as it does.
    return CharacterPackLibraryLock(descriptor);
}

CharacterLibraryResult<void> CharacterPackLibrary::save(const CharacterPackState& state) const
{
    if (auto root = ensureRoot(); !root)
        return std::unexpected(root.error());
    // Encoding happens before any write, so an encoding failure leaves the existing state file as
    // it was.
    const auto bytes = state.encode();
    if (!bytes)
        return std::unexpected(CharacterPackFailure { bytes.error().text() });
    // The state file goes through write, and so through the same name check and atomic replacement
    // as every other file.
    return write(*bytes, QString::fromLatin1(kStateFileName));
}

CharacterLibraryResult<void> CharacterPackLibrary::write(const QByteArray& bytes, const QString& name) const
{
    if (auto root = ensureRoot(); !root)
        return std::unexpected(root.error());
    // The name is checked before a path is built, so a refused name never reaches the file system.
    const auto path = fileURL(name);
    if (!path)
        return std::unexpected(path.error());
    // Written atomically, so a reader finds either the old file or the whole new one.
    if (auto written = FileOps::writeAtomically(*path, bytes, 0600); !written)
        return std::unexpected(fileFailure(written.error()));
    return {};
}

bool CharacterPackLibrary::isValidFileName(const QString& name)
{
    // Refuses an empty name, any slash and any "..", even inside a name: "a..png" is refused as
    // well as "../x".
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QStringLiteral(".."));
}

CharacterLibraryResult<QString> CharacterPackLibrary::fileURL(const QString& name) const
{
    if (!isValidFileName(name))
        return std::unexpected(CharacterPackFailure { kInvalidNameMessage });
    // Joins root and name, e.g. root/library.json.
    return QDir(m_root).filePath(name);
}

std::expected<CharacterPackState, QString> CharacterPackLibrary::loadState() const
{
    // The fixed state file name is joined directly, without the name check.
    QFile file(QDir(m_root).filePath(QString::fromLatin1(kStateFileName)));
    // No state file, as on first use, gives the empty state; there is nothing to normalise.
    if (!file.exists())
        return CharacterPackState::empty();
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(file.errorString());
    // A decode failure is returned as text; the file stays untouched on disk.
    auto state = CharacterPackState::decode(file.readAll());
    if (!state)
        return std::unexpected(state.error().text());
    // Labels are fixed only in the returned copy; the file keeps the old ones until the next save.
    normalize(*state);
    return std::move(*state);
}

void CharacterPackLibrary::normalize(CharacterPackState& state) const
{
    // Characters made before pose contracts open with an unversioned foundation look.
    QSet<QString> legacyCharacters;
    // First pass: a version counts as legacy when one of its first two images has a legacy
    // foundation-look name and no contract version. A version with one image has only that image
    // checked.
    for (const CharacterPackVersion& version : std::as_const(state.versions)) {
        const qsizetype firstTwo = std::min<qsizetype>(2, version.images.size());
        for (qsizetype i = 0; i < firstTwo; ++i) {
            const CharacterPackImage& image = version.images.at(i);
            if (legacyFoundationLookNames().contains(image.pose) && !image.poseContractVersion) {
                legacyCharacters.insert(version.id);
                break;
            }
        }
    }

    // Cache by asset ID: an image that appears in a version, a pack and the operation is decided
    // once, and each later copy receives the same result, so the owner met first settles the
    // legacy flag.
    QHash<QString, CharacterPackImage> handled;
    auto normalizeImage = [&](CharacterPackImage& image, bool legacyOwner) {
        if (const auto done = handled.constFind(image.assetID); done != handled.constEnd()) {
            image = *done;
            return;
        }
        // A refused name, a missing or unreadable sidecar, or one that fails to decode leaves the
        // sidecar empty, and the image is kept as it is.
        std::optional<CharacterGenerationMetadata> sidecar;
        if (const auto path = fileURL(image.assetID + QStringLiteral(".json"))) {
            QFile file(*path);
            if (file.open(QIODevice::ReadOnly)) {
                if (auto decoded = CharacterGenerationMetadata::decode(file.readAll()))
                    sidecar = std::move(*decoded);
            }
        }
        if (sidecar) {
            // A non-empty pose name in the sidecar wins outright, together with its contract
            // version, which may be absent.
            if (sidecar->poseName && !sidecar->poseName->isEmpty()) {
                image.pose = *sidecar->poseName;
                image.poseContractVersion = sidecar->poseContractVersion;
            } else if (!image.poseContractVersion && legacyOwner && sidecar->savedAt < kRelabellingCutoff) {
                const qsizetype row = legacyPoseNames().indexOf(image.pose);
                if (row >= 0) {
                    image.pose = contractOneNames().at(row);
                    image.poseContractVersion = 1;
                }
            }
        }
        // Images that were left unchanged are cached as well, so their sidecar is not read again.
        handled.insert(image.assetID, image);
    };

    // Versions go first, then the pack list, the single pack and the operation; that order decides
    // which owner's flag an asset shared among them gets.
    for (CharacterPackVersion& version : state.versions) {
        const bool legacy = legacyCharacters.contains(version.id);
        for (CharacterPackImage& image : version.images)
            normalizeImage(image, legacy);
    }
    if (state.packs) {
        for (CharacterPackResult& pack : *state.packs) {
            const bool legacy = legacyCharacters.contains(pack.versionID);
            for (CharacterPackImage& image : pack.images)
                normalizeImage(image, legacy);
        }
    }
    if (state.pack) {
        const bool legacy = legacyCharacters.contains(state.pack->versionID);
        for (CharacterPackImage& image : state.pack->images)
            normalizeImage(image, legacy);
    }
    if (state.operation) {
        CharacterPackOperation& operation = *state.operation;
        // With a base version, the operation takes that version's flag; without one, it counts as
        // legacy when poseVersion is 2 or more, and a missing poseVersion counts as 0.
        const bool legacy = operation.baseVersionID ? legacyCharacters.contains(*operation.baseVersionID)
                                                    : operation.poseVersion.value_or(0) >= 2;
        for (CharacterPackImage& image : operation.images)
            normalizeImage(image, legacy);
    }
}

} // namespace glimplet
