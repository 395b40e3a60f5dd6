/*
 * Owns the character library's state in memory. It loads that state at launch, announces every
 * change through signals, and runs each user action as a coroutine under the library's file lock.
 * performAction refuses to start while busy, takes the lock, runs one body and turns any failure
 * into the error. Each body reloads the stored state, changes a copy, saves it and only then
 * publishes it. Generation runs one image per pass in runOperation, saving state before and after
 * each service call, so that a relaunch or another copy of the program can pause or resume from
 * what is on disk.
 */
#include "characters/packs/CharacterPackModel.h"

#include "characters/packs/CharacterImagePreparation.h"
#include "characters/service/CharacterGenerationMetadata.h"
#include "characters/service/CharacterPoseCatalogue.h"
#include "characters/service/GlimpletAvatarTraitAnalyzer.h"
#include "characters/service/RemoteCharacterGenerator.h"
#include "platform/async/Clock.h"
#include "platform/bundle/BundleInfo.h"
#include "platform/images/ImageLoader.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QUuid>

namespace glimplet {

namespace {

const QString kLaunchReadMessage
    = QStringLiteral("Your saved character library could not be read. It has not been reset or overwritten.");
const QString kConnectionMessage
    = QStringLiteral("Could not check character creation right now. Check your connection and try again.");
const QString kUnavailableMessage = QStringLiteral("Character generation is unavailable right now.");
const QString kVersionGoneMessage = QStringLiteral("This character is no longer in your library.");
const QString kPhotoMissingMessage
    = QStringLiteral("Your reference photo is missing. Redo the photos to continue.");
const QString kStillRunningMessage = QStringLiteral("Wait for the current image to finish.");
const QString kNoPoseMessage
    = QStringLiteral("No saved character pose can be read. Redo the photos to continue.");
const QString kNoPhotoMessage
    = QStringLiteral("The saved photo could not be read. Redo the photos to continue.");
const QString kUnreadableReplyMessage = QStringLiteral("The service returned an unreadable image.");
// An operation from a state file of other origin can ask for more images than its pose list names.
const QString kUnknownPoseMessage = QStringLiteral(
    "This generation asks for a pose that is not known. Cancel the unfinished generation to go on.");

constexpr int kMaxNameLength = 30;
constexpr qint64 kDefaultPoseContractVersion = 2;
constexpr double kReferenceDateOffset = 978307200.0; // 2001-01-01 00:00:00 UTC in Unix seconds

// Wraps a user-facing message as the failed ActionResult that every body returns.
CharacterPackModel::ActionResult fail(const QString& message)
{
    return std::unexpected(CharacterPackFailure { message });
}

QString newIdentifier()
{
    // Upper-case UUIDs without braces serve both as file-name stems and as request ids.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool isStatus(const CharacterPackState& state, const char* status)
{
    // Gives false when there is no operation, so callers need not check for one first.
    return state.operation && state.operation->status == QLatin1String(status);
}

std::optional<QImage> decodedImage(const QByteArray& bytes)
{
    // A loader failure and a null image are both treated as undecodable.
    auto image = ImageLoader::loadData(bytes);
    if (!image || image->isNull())
        return std::nullopt;
    return std::move(*image);
}

// The bytes of a library file, or none when its name is not a plain file name or it cannot be read.
std::optional<QByteArray> readLibraryFile(const CharacterPackLibrary& library, const QString& name)
{
    const auto path = library.fileURL(name);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The first user-perceived characters of a trimmed name.
QString preparedName(const QString& name)
{
    // Counts grapheme clusters rather than code units, so an emoji made of several code points
    // counts once and is never split. A 40-letter name keeps its first 30 letters, and a name of
    // only spaces becomes empty.
    const QString trimmed = name.trimmed();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    int count = 0;
    qsizetype end = 0;
    while (count < kMaxNameLength) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
        ++count;
    }
    return trimmed.left(end);
}

} // namespace

CharacterPackModel& CharacterPackModel::shared()
{
    // Kept for the life of the program: tasks that outlive the event loop may still refer to it.
    static CharacterPackModel* const model = [] {
        // Built on the first call with the default library, plus the remote generator and the
        // trait analyzer, both configured from the main bundle.
        const BundleInfo& bundle = BundleInfo::main();
        return new CharacterPackModel(CharacterPackLibrary(),
            std::make_shared<RemoteCharacterGenerator>(bundle),
            std::make_shared<GlimpletAvatarTraitAnalyzer>(GlimpletAvatarTraitAnalyzer::endpointFrom(bundle)));
    }();
    return *model;
}

CharacterPackModel::CharacterPackModel(CharacterPackLibrary library,
    std::shared_ptr<CharacterImageGenerating> generator, std::shared_ptr<AvatarTraitAnalyzing> traitAnalyzer,
    const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_library(std::move(library))
    , m_generator(std::move(generator))
    , m_traitAnalyzer(std::move(traitAnalyzer))
    , m_clock(clock)
    , m_state(CharacterPackState::empty())
{
    // Loading happens synchronously, so state, loaded and images are already set when the
    // constructor returns, unless the read fails.
    recoverAtLaunch();
}

CharacterPackModel::CharacterPackModel(CharacterPackLibrary library,
    std::shared_ptr<CharacterImageGenerating> generator, std::shared_ptr<AvatarTraitAnalyzing> traitAnalyzer,
    QObject* parent)
    : CharacterPackModel(
        std::move(library), std::move(generator), std::move(traitAnalyzer), Clock::system(), parent)
{ }

void CharacterPackModel::recoverAtLaunch()
{
    // The lock is optional here: without it the state is still read and published, but nothing is
    // rewritten.
    auto lock = m_library.lock();
    // Without the lock another copy of the program is at work: read what it stored and leave it alone.
    auto read = m_library.loadState();
    // A failed read keeps only the error and leaves loaded false, so the views never treat an
    // unread library as empty.
    if (!read) {
        setError(kLaunchReadMessage);
        return;
    }
    CharacterPackState state = std::move(*read);
    if (lock) {
        // With the lock held, no other copy of the program is working, so an operation still
        // marked running is turned into a paused one with no request id. It is written back before
        // anything is published.
        if (isStatus(state, "running")) {
            state.operation->status = QStringLiteral("paused");
            state.operation->requestID.reset();
            if (!m_library.save(state)) {
                setError(kLaunchReadMessage);
                return;
            }
        }
        // Set only when the lock was taken: a paused or ready operation left on disk may then be
        // resumed.
        m_mayResumeAfterLaunch = isStatus(state, "paused") || isStatus(state, "ready");
        // Released right after the launch check, so later actions can take the lock again.
        lock->release();
    }
    publishState(std::move(state));
    setLoaded(true);
    // Runs after publishing, so the images it looks for come from the state just loaded.
    loadImages();
}

void CharacterPackModel::setPhoto(std::optional<QByteArray> photo)
{
    m_photo = std::move(photo);
    Q_EMIT photoChanged();
}

void CharacterPackModel::setChanges(CharacterOptionMap changes)
{
    m_changes = std::move(changes);
    Q_EMIT changesChanged();
}

void CharacterPackModel::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

void CharacterPackModel::setSuggestionNote(std::optional<QString> note)
{
    m_suggestionNote = std::move(note);
    Q_EMIT suggestionNoteChanged();
}

void CharacterPackModel::setBusy(bool busy)
{
    m_busy = busy;
    Q_EMIT busyChanged();
}

void CharacterPackModel::setLoaded(bool loaded)
{
    // Only this setter skips an unchanged value; every other setter signals on each call, even
    // with the same value.
    if (m_loaded == loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged();
}

void CharacterPackModel::setServiceAvailability(CharacterServiceAvailability availability)
{
    m_serviceAvailability = std::move(availability);
    Q_EMIT serviceAvailabilityChanged();
}

void CharacterPackModel::publishState(CharacterPackState state)
{
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

// publishState only swaps the state and signals. publish also marks the library loaded and reads
// any image files not yet cached; saveAndPublish uses it, while resumeBody uses publishState
// alone.
void CharacterPackModel::publish(CharacterPackState state)
{
    publishState(std::move(state));
    setLoaded(true);
    loadImages();
}

void CharacterPackModel::loadImages()
{
    // Collects asset names from the versions, the packs and the pending operation. Repeated names
    // are skipped by the cache check below.
    QList<CharacterPackImage> candidates;
    for (const CharacterPackVersion& version : std::as_const(m_state.versions))
        candidates += version.images;
    for (const CharacterPackResult& pack : m_state.allPacks())
        candidates += pack.images;
    if (m_state.operation)
        candidates += m_state.operation->images;

    for (const CharacterPackImage& candidate : std::as_const(candidates)) {
        const QString& name = candidate.assetID;
        // Cached images are never reloaded or evicted, and names that are not plain file names are
        // never read. A file that cannot be read or decoded is skipped quietly and tried again on
        // the next call.
        if (m_images.contains(name) || !CharacterPackLibrary::isValidFileName(name))
            continue;
        const auto bytes = readLibraryFile(m_library, name);
        if (!bytes)
            continue;
        auto image = decodedImage(*bytes);
        if (!image)
            continue;
        m_images.insert(name, std::move(*image));
        // Signals once for each image added, not once per call.
        Q_EMIT imagesChanged();
    }
}

bool CharacterPackModel::canCreateAnotherCharacter() const
{
    // The same rule CharacterActionBar applies: loaded, fewer than three versions, and no
    // operation.
    return m_loaded && m_state.versions.size() < 3 && !m_state.operation;
}

bool CharacterPackModel::isServiceUsable() const
{
    const QString reason = m_serviceAvailability.reason.value_or(QString());
    // A monthly or rate limit still counts as usable, so sticker work can go on. Starting a new
    // character checks available alone.
    return m_serviceAvailability.available || reason == QLatin1String("monthly_limit")
        || reason == QLatin1String("rate_limit");
}

QCoro::Task<> CharacterPackModel::refreshServiceAvailability()
{
    // Any other generator has nothing to probe, so the stored availability is left as it is.
    auto* remote = dynamic_cast<RemoteCharacterGenerator*>(m_generator.get());
    if (!remote)
        co_return;
    // The generator is shared, so the probe's client stays alive even if the model does not.
    const std::shared_ptr<CharacterImageGenerating> keep = m_generator;
    QPointer<CharacterPackModel> self(this);
    QCoro::Task<CharacterAvailabilityResult> probe = remote->availability();
    const CharacterAvailabilityResult answer = co_await std::move(probe);
    // The model may be destroyed while the probe is awaited; the QPointer turns that case into a
    // silent return.
    if (!self)
        co_return;
    // A failed probe becomes "unavailable" with the connection reason and message.
    if (answer)
        setServiceAvailability(*answer);
    else
        setServiceAvailability({ false, QStringLiteral("connection"), kConnectionMessage, std::nullopt });
}

QCoro::Task<bool> CharacterPackModel::performAction(ActionBody body)
{
    // A second action started while one runs returns false at once and changes nothing, not even
    // the error.
    if (m_busy)
        co_return false;
    setBusy(true);
    setError(std::nullopt);

    QPointer<CharacterPackModel> self(this);
    bool failed = false;
    // The file lock shuts out other copies of the program for the whole body. If the lock cannot
    // be taken, the action fails with the lock's own message.
    auto lock = m_library.lock();
    if (!lock) {
        setError(lock.error().message);
        failed = true;
    } else {
        QCoro::Task<ActionResult> running = body();
        const ActionResult result = co_await std::move(running);
        // Released before the destruction check, so the lock is never held after the body ends.
        lock->release();
        if (!self)
            co_return false;
        if (!result) {
            setError(result.error().message);
            failed = true;
        }
    }
    // A failed generation may be down to the service; let the views show what it says now.
    if (failed && isStatus(m_state, "failed")) {
        // Only a failure that left the stored operation failed triggers a refresh; a failed
        // rename, for example, does not.
        QCoro::Task<> refresh = refreshServiceAvailability();
        co_await std::move(refresh);
        if (!self)
            co_return false;
    }
    // Busy clears only after any refresh has finished, so no new action can start in between.
    setBusy(false);
    co_return !failed;
}

// The actions.

QCoro::Task<> CharacterPackModel::resumeGeneration()
{
    // Each public action wraps its body in a lambda, so the body starts only after performAction
    // has checked busy and taken the lock.
    QCoro::Task<bool> action = performAction([this] { return resumeBody(); });
    co_await std::move(action);
}

QCoro::Task<> CharacterPackModel::startGeneration(
    bool pack, std::optional<QString> versionID, bool freshPhoto)
{
    QCoro::Task<bool> action = performAction(
        [this, pack, versionID, freshPhoto] { return startBody(pack, versionID, freshPhoto); });
    co_await std::move(action);
}

QCoro::Task<> CharacterPackModel::cancelGeneration()
{
    QCoro::Task<bool> action = performAction([this] { return cancelBody(); });
    co_await std::move(action);
}

QCoro::Task<> CharacterPackModel::selectVersion(CharacterPackVersion version)
{
    // Only the id is captured, so the body looks the version up in freshly reloaded state rather
    // than using the caller's copy.
    QCoro::Task<bool> action = performAction([this, id = version.id] { return selectBody(id); });
    co_await std::move(action);
}

QCoro::Task<> CharacterPackModel::renameVersion(CharacterPackVersion version, QString name)
{
    // A name that trims to nothing is ignored, without setting busy or an error.
    const QString prepared = preparedName(name);
    if (prepared.isEmpty())
        co_return;
    QCoro::Task<bool> action
        = performAction([this, id = version.id, prepared] { return renameBody(id, prepared); });
    co_await std::move(action);
}

QCoro::Task<> CharacterPackModel::deleteVersion(CharacterPackVersion version)
{
    QCoro::Task<bool> action = performAction([this, id = version.id] { return deleteBody(id); });
    co_await std::move(action);
}

QCoro::Task<bool> CharacterPackModel::reopenVersion(
    CharacterPackVersion version, std::optional<QByteArray> photo, CharacterOptionMap changes)
{
    QCoro::Task<bool> action
        = performAction([this, version, photo, changes] { return reopenBody(version, photo, changes); });
    // This is the one action that reports completion, so the caller can tell when a reopen was
    // refused or failed.
    const bool completed = co_await std::move(action);
    co_return completed;
}

QCoro::Task<> CharacterPackModel::updateStickers(std::optional<QString> versionID)
{
    // With no asset id, the whole sticker set is updated. regenerateSticker below passes an asset
    // id to replace a single image.
    QCoro::Task<bool> action
        = performAction([this, versionID] { return stickersBody(std::nullopt, versionID); });
    co_await std::move(action);
}

QCoro::Task<> CharacterPackModel::regenerateSticker(QString assetID, QString versionID)
{
    QCoro::Task<bool> action = performAction([this, assetID, versionID] {
        return stickersBody(std::optional<QString>(assetID), std::optional<QString>(versionID));
    });
    co_await std::move(action);
}

// The bodies, each run inside performAction with the lock held.

CharacterLibraryResult<CharacterPackState> CharacterPackModel::reload() const
{
    // Every body starts from the stored file rather than from m_state, so changes saved by another
    // copy of the program are not overwritten.
    auto read = m_library.loadState();
    if (!read)
        return std::unexpected(CharacterPackFailure { read.error() });
    return std::move(*read);
}

CharacterPackModel::ActionResult CharacterPackModel::saveAndPublish(const CharacterPackState& state)
{
    // The state reaches the views only once it is on disk, so a failed save leaves the published
    // state as it was.
    if (auto saved = m_library.save(state); !saved)
        return std::unexpected(saved.error());
    publish(state);
    return {};
}

QCoro::Task<CharacterPackModel::ActionResult> CharacterPackModel::run()
{
    // Clears any earlier pause request before the runner's loop checks it.
    m_pauseRequested = false;
    QCoro::Task<ActionResult> runner = runOperation();
    const ActionResult result = co_await std::move(runner);
    co_return result;
}

QCoro::Task<CharacterPackModel::ActionResult> CharacterPackModel::resumeBody()
{
    auto read = reload();
    if (!read)
        co_return std::unexpected(read.error());
    // The reloaded state is published at once. The operation is then adjusted in place and saved
    // before the runner starts.
    publishState(std::move(*read));
    m_pauseRequested = false;
    if (m_state.operation) {
        // Option values stored with the operation are canonicalized before the service sees them.
        m_state.operation->settings = canonicalizeOptionValues(m_state.operation->settings);
        m_state.operation->changes = canonicalizeOptionValues(m_state.operation->changes);
        m_state.operation->status = QStringLiteral("ready");
        Q_EMIT stateChanged();
    }
    // Saved even when there is no operation; run then finds nothing to do and returns success.
    if (auto saved = m_library.save(m_state); !saved)
        co_return std::unexpected(saved.error());
    QCoro::Task<ActionResult> running = run();
    const ActionResult result = co_await std::move(running);
    co_return result;
}

QCoro::Task<CharacterPackModel::ActionResult> CharacterPackModel::startBody(
    bool pack, std::optional<QString> versionID, bool freshPhoto)
{
    QPointer<CharacterPackModel> self(this);
    if (!pack) {
        // Only a new character or an update needs full availability; a pack skips the probe.
        QCoro::Task<> refresh = refreshServiceAvailability();
        co_await std::move(refresh);
        if (!self)
            co_return fail(kUnavailableMessage);
        if (!m_serviceAvailability.available)
            co_return fail(m_serviceAvailability.message.value_or(kUnavailableMessage));
    }
    auto read = reload();
    if (!read)
        co_return std::unexpected(read.error());
    CharacterPackState state = std::move(*read);

    std::optional<QString> photoFile;
    if (pack) {
        // A pack for a named version first makes that version the selected one. An id missing from
        // the reloaded state fails the action.
        if (versionID) {
            const bool held = std::any_of(state.versions.cbegin(), state.versions.cend(),
                [&](const CharacterPackVersion& v) { return v.id == *versionID; });
            if (!held)
                co_return fail(kVersionGoneMessage);
            state.selectedVersionID = *versionID;
        }
    } else if (m_photo) {
        // Each staged photo gets a new file name, so earlier reference photos are not overwritten.
        const QString name = newIdentifier() + QStringLiteral(".jpg");
        if (auto written = m_library.write(*m_photo, name); !written)
            co_return std::unexpected(written.error());
        photoFile = name;
    }
    // Only non-pack work passes a photo file, and none is passed when no photo was staged.
    if (auto begun = state.beginGeneration(pack, photoFile, m_changes, freshPhoto); !begun)
        co_return std::unexpected(begun.error());
    if (auto published = saveAndPublish(state); !published)
        co_return published;
    // The staged photo and changes are cleared only after the operation is saved, so a failure
    // before that point keeps the user's input.
    setPhoto(std::nullopt);
    setChanges({});
    QCoro::Task<ActionResult> running = run();
    const ActionResult result = co_await std::move(running);
    co_return result;
}

QCoro::Task<CharacterPackModel::ActionResult> CharacterPackModel::cancelBody()
{
    auto read = reload();
    if (!read)
        co_return std::unexpected(read.error());
    CharacterPackState state = std::move(*read);
    // A running operation cannot be cancelled. A paused, ready or failed one is dropped, and with
    // no operation the state is saved unchanged.
    if (isStatus(state, "running"))
        co_return fail(kStillRunningMessage);
    state.operation.reset();
    co_return saveAndPublish(state);
}

QCoro::Task<CharacterPackModel::ActionResult> CharacterPackModel::selectBody(QString id)
{
    auto read = reload();
    if (!read)
        co_return std::unexpected(read.error());
    CharacterPackState state = std::move(*read);
    if (auto selected = state.selectVersion(id); !selected)
        co_return std::unexpected(selected.error());
    if (auto published = saveAndPublish(state); !published)
        co_return published;
    // Selecting another version discards any staged photo and option changes.
    setChanges({});
    setPhoto(std::nullopt);
    co_return ActionResult {};
}

QCoro::Task<CharacterPackModel::ActionResult> CharacterPackModel::renameBody(QString id, QString name)
{
    auto read = reload();
    if (!read)
        co_return std::unexpected(read.error());
    CharacterPackState state = std::move(*read);
    const auto version = std::find_if(state.versions.begin(), state.versions.end(),
        [&](const CharacterPackVersion& v) { return v.id == id; });
    // Another copy of the program may have deleted it meanwhile; there is nothing left to name.
    if (version == state.versions.end())
        co_return ActionResult {};
    version->name = name;
    co_return saveAndPublish(state);
}

QCoro::Task<CharacterPackModel::ActionResult> CharacterPackModel::deleteBody(QString id)
{
    auto read = reload();
    if (!read)
        co_return std::unexpected(read.error());
    CharacterPackState state = std::move(*read);
    if (auto deleted = state.deleteVersion(id); !deleted)
        co_return std::unexpected(deleted.error());
    co_return saveAndPublish(state);
}

QCoro::Task<CharacterPackModel::ActionResult> CharacterPackModel::reopenBody(
    CharacterPackVersion version, std::optional<QByteArray> photo, CharacterOptionMap changes)
{
    auto read = reload();
    if (!read)
        co_return std::unexpected(read.error());
    CharacterPackState state = std::move(*read);
    std::optional<QByteArray> staged = std::move(photo);
    // Without a new photo, the version's stored reference photo is reused. If that file cannot be
    // read, the reopen fails before anything is deleted.
    if (!staged) {
        staged = readLibraryFile(m_library, version.referenceFile);
        if (!staged)
            co_return fail(kPhotoMissingMessage);
    }
    // Reopening deletes the saved version and stages its photo and settings for a new character,
    // which frees one of the three slots.
    if (auto deleted = state.deleteVersion(version.id); !deleted)
        co_return std::unexpected(deleted.error());
    if (auto published = saveAndPublish(state); !published)
        co_return published;
    setPhoto(std::move(staged));
    // When no changes are given, the version's own settings become the changes, so the next
    // generation starts from how that version was made.
    setChanges(changes.isEmpty() ? version.settings : changes);
    co_return ActionResult {};
}

QCoro::Task<CharacterPackModel::ActionResult> CharacterPackModel::stickersBody(
    std::optional<QString> assetID, std::optional<QString> versionID)
{
    QPointer<CharacterPackModel> self(this);
    QCoro::Task<> refresh = refreshServiceAvailability();
    co_await std::move(refresh);
    if (!self)
        co_return fail(kUnavailableMessage);
    // Uses isServiceUsable, so a usage limit on its own does not stop sticker work.
    if (!isServiceUsable())
        co_return fail(m_serviceAvailability.message.value_or(kUnavailableMessage));

    auto read = reload();
    if (!read)
        co_return std::unexpected(read.error());
    CharacterPackState state = std::move(*read);
    const auto begun = assetID ? state.beginStickerReplacement(*assetID, versionID.value_or(QString()))
                               : state.beginStickerUpdate(versionID);
    if (!begun)
        co_return std::unexpected(begun.error());
    if (auto published = saveAndPublish(state); !published)
        co_return published;
    QCoro::Task<ActionResult> running = run();
    const ActionResult result = co_await std::move(running);
    co_return result;
}

// The generation runner.

QCoro::Task<CharacterPackModel::ActionResult> CharacterPackModel::runOperation()
{
    QPointer<CharacterPackModel> self(this);
    // Produces one image per pass until the operation is gone or a pause is requested. A pause
    // takes effect between images, never during a request.
    while (m_state.operation && !m_pauseRequested) {
        QCoro::Task<ActionResult> step = runPass();
        const ActionResult pass = co_await std::move(step);
        // If the model was destroyed during the pass, the loop stops without touching any state.
        if (!self)
            co_return fail(kUnavailableMessage);
        if (!pass) {
            if (m_state.operation) {
                // A failed pass marks the operation failed with its message, and performAction
                // then sees that status and refreshes availability.
                m_state.operation->status = QStringLiteral("failed");
                m_state.operation->error = pass.error().message;
                Q_EMIT stateChanged();
            }
            // The failure itself is what the user needs to see; a second one from saving would hide it.
            (void)m_library.save(m_state);
            co_return pass;
        }
    }
    co_return ActionResult {};
}

QCoro::Task<CharacterPackModel::ActionResult> CharacterPackModel::runPass()
{
    // Works on a copy, so later writes to m_state.operation, such as the recovered photo or the
    // request id, do not change the values read here.
    const CharacterPackOperation operation = *m_state.operation;
    // The next index equals the number of images already made. With 3 images, operation "X" asks
    // for pose 3 and writes "X-3.png".
    const qint64 index = operation.images.size();
    const QString name = operation.id + QLatin1Char('-') + QString::number(index) + QStringLiteral(".png");
    const std::optional<QString> poseName = operation.poseName(index);
    const std::optional<qint64> serviceIndex = operation.serviceIndex(index);
    // The pose name and service index both come from the operation. An index beyond what it knows
    // stops the run with a message asking the user to cancel.
    if (!poseName || !serviceIndex)
        co_return fail(kUnknownPoseMessage);

    // An image that reached the disk before its state was saved is taken over without asking again.
    const auto target = m_library.fileURL(name);
    if (!target)
        co_return std::unexpected(target.error());
    if (QFile::exists(*target)) {
        QFile file(*target);
        if (!file.open(QIODevice::ReadOnly))
            co_return fail(file.errorString());
        // A file that exists but does not decode falls through, is generated again and is
        // overwritten.
        if (decodedImage(file.readAll())) {
            CharacterPackState state = m_state;
            // An image taken over this way carries no pose contract version.
            if (auto appended = state.appendGeneratedImage({ name, *poseName, std::nullopt }); !appended)
                co_return std::unexpected(appended.error());
            if (auto published = saveAndPublish(state); !published)
                co_return published;
            co_return ActionResult {};
        }
    }

    std::optional<CharacterPackVersion> base;
    if (operation.baseVersionID) {
        for (const CharacterPackVersion& version : std::as_const(m_state.versions)) {
            if (version.id == *operation.baseVersionID) {
                base = version;
                break;
            }
        }
    }

    // Candidates are this operation's images in order, then the base version's images; the first
    // one that decodes becomes the reference pose.
    QStringList candidates;
    for (const CharacterPackImage& image : operation.images)
        candidates.append(image.assetID);
    if (base) {
        for (const CharacterPackImage& image : std::as_const(base->images))
            candidates.append(image.assetID);
    }
    std::optional<QImage> reference;
    for (const QString& candidate : std::as_const(candidates)) {
        if (const auto bytes = readLibraryFile(m_library, candidate)) {
            reference = decodedImage(*bytes);
            if (reference)
                break;
        }
    }
    std::optional<QByteArray> character;
    // With no candidates, as for the first image of a new character, no character reference is
    // sent. When candidates exist but none decodes, the pass fails instead of dropping the
    // reference.
    if (!candidates.isEmpty()) {
        if (!reference)
            co_return fail(kNoPoseMessage);
        character = preparedAssetPNG(*reference);
        if (!character)
            co_return fail(kNoPoseMessage);
    }

    // A reference photo that cannot be read or decoded is rebuilt from the reference pose and
    // written under a recovered name. That name is saved into the operation, so later passes read
    // the file directly.
    std::optional<QByteArray> photo = readLibraryFile(m_library, operation.referenceFile);
    if (photo && !decodedImage(*photo))
        photo.reset();
    if (!photo) {
        if (!reference)
            co_return fail(kNoPhotoMessage);
        photo = preparedPhotoJPEG(*reference);
        if (!photo)
            co_return fail(kNoPhotoMessage);
        const QString recovered = operation.id + QStringLiteral("-recovered-photo.jpg");
        if (auto written = m_library.write(*photo, recovered); !written)
            co_return std::unexpected(written.error());
        m_state.operation->referenceFile = recovered;
        Q_EMIT stateChanged();
        if (auto saved = m_library.save(m_state); !saved)
            co_return std::unexpected(saved.error());
    }

    // The id stored with the running operation is the one the service is sent, so the two can be matched.
    const QString requestID = newIdentifier();
    // Saved as running before the request is sent, so a relaunch finds the operation and turns it
    // into a paused one.
    m_state.operation->requestID = requestID;
    m_state.operation->status = QStringLiteral("running");
    m_state.operation->error.reset();
    Q_EMIT stateChanged();
    if (auto saved = m_library.save(m_state); !saved)
        co_return std::unexpected(saved.error());

    CharacterGenerationInput input;
    input.requestID = requestID;
    input.poseIndex = *serviceIndex;
    input.photo = *photo;
    input.character = character;
    input.settings = operation.settings;
    input.changes = operation.changes;
    input.photoChanged = operation.photoChanged;
    // The generator is shared so that it outlives this request even if the model goes first.
    const std::shared_ptr<CharacterImageGenerating> generator = m_generator;
    QPointer<CharacterPackModel> self(this);
    QCoro::Task<CharacterGenerationResult> request = generator->generate(input);
    const CharacterGenerationResult output = co_await std::move(request);
    if (!self)
        co_return fail(kUnavailableMessage);
    if (!output)
        co_return fail(describe(output.error()));
    // The reply is decoded only as a check; the service's bytes are written exactly as received.
    if (!decodedImage(output->image))
        co_return fail(kUnreadableReplyMessage);

    // The image is written before its metadata and before the state. A stop in between leaves a
    // file that the next pass takes over.
    if (auto written = m_library.write(output->image, name); !written)
        co_return std::unexpected(written.error());
    CharacterGenerationMetadata metadata;
    metadata.model = output->model;
    metadata.requestID = output->requestID;
    metadata.usage = output->usage;
    // Seconds since the reference date: a wall time of 978307260 Unix seconds stores 60.
    metadata.savedAt = m_clock.wallNow().toMSecsSinceEpoch() / 1000.0 - kReferenceDateOffset;
    metadata.poseIndex = output->poseIndex;
    // The pose name and contract version reported by the service win. The local pose name and the
    // default contract version fill in when the service gives none.
    metadata.poseName = output->poseName.value_or(*poseName);
    metadata.poseContractVersion = output->poseContractVersion.value_or(kDefaultPoseContractVersion);
    const auto sidecar = metadata.encode();
    if (!sidecar)
        co_return fail(sidecar.error().text());
    if (auto written = m_library.write(*sidecar, name + QStringLiteral(".json")); !written)
        co_return std::unexpected(written.error());

    // Appending to a copy means a failed append or save leaves m_state's list of images as it was.
    CharacterPackState state = m_state;
    const CharacterPackImage image { name, *metadata.poseName, metadata.poseContractVersion };
    if (auto appended = state.appendGeneratedImage(image); !appended)
        co_return std::unexpected(appended.error());
    co_return saveAndPublish(state);
}

} // namespace glimplet
