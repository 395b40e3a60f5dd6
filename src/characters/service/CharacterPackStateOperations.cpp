/*
 * Implements the state operations of CharacterPackState and the pose lookups of a pending
 * operation. Each public operation first checks its preconditions against the pending operation,
 * the saved versions and the packs. It then either returns a CharacterPackFailure or writes its
 * result into the state. beginGeneration, beginStickerUpdate and beginStickerReplacement each set
 * `operation`; appendGeneratedImage then adds images one by one and, once `total` is reached,
 * folds the operation into `versions` or the packs and clears it. poseName and serviceIndex map an
 * image position to the pose catalogue according to the operation's kind and pose version.
 */
#include "characters/service/CharacterPackState.h"
#include "characters/service/CharacterPoseCatalogue.h"

#include <QUuid>
#include <algorithm>

// The only code that creates a pending generation, records its images and turns a finished one into a saved
// character, a pose pack or a swapped sticker.

namespace glimplet {

namespace {

using Outcome = std::expected<void, CharacterPackFailure>;

// Wraps a user-facing message so an operation can return it directly as a failed Outcome.
std::unexpected<CharacterPackFailure> failure(const QString& message)
{
    return std::unexpected(CharacterPackFailure { message });
}

// Only these two kinds keep their own lists of added pose names and service indices, which are
// consulted before any fixed catalogue list.
bool carriesAddedPoses(const CharacterPackOperation& operation)
{
    return operation.kind == QStringLiteral("stickers") || operation.kind == QStringLiteral("replacement");
}

// Kinds whose finished images become a pose pack. "replacement" is handled separately by swapping
// one image into an existing pack, and every other kind ends as a new saved character.
bool isPackGroup(const QString& kind)
{
    return kind == QStringLiteral("pack") || kind == QStringLiteral("expressive")
        || kind == QStringLiteral("emoji") || kind == QStringLiteral("stickers");
}

// Position of the first added pose among the operation's images. Operations stored without
// initialImageCount fall back to 20, the length of the legacy list. A replacement sets 0, so its
// single image is position 0 of its own lists.
qint64 addedPoseBase(const CharacterPackOperation& operation)
{
    return operation.initialImageCount.value_or(20);
}

// Bounds-checked lookup: a negative or past-the-end position gives nullopt instead of failing,
// which is how poseName and serviceIndex report positions the operation never asks for.
template <typename T> std::optional<T> entryAt(const QList<T>& list, qint64 position)
{
    if (position < 0 || position >= list.size())
        return std::nullopt;
    return list.at(position);
}

// Every new operation starts "ready" with a fresh UUID and the current pose version; callers fill
// in the rest, and beginStickerReplacement overwrites poseVersion with the pack's own.
CharacterPackOperation newOperation(const QString& kind)
{
    CharacterPackOperation operation;
    operation.id = Json::uuidText(QUuid::createUuid());
    operation.kind = kind;
    operation.status = QStringLiteral("ready");
    operation.poseVersion = kCurrentPoseVersion;
    return operation;
}

// The last pack of the character, by position in allPacks().
std::optional<CharacterPackResult> lastPackOf(
    const CharacterPackState& state, const std::optional<QString>& versionID)
{
    // A missing versionID matches nothing, not even packs whose versionID is an empty string.
    if (!versionID)
        return std::nullopt;
    const QList<CharacterPackResult> all = state.allPacks();
    // Scans from the end so that the latest pack wins when several share the character's
    // versionID.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->versionID == *versionID)
            return *it;
    }
    return std::nullopt;
}

// Every pack of other characters, in order, then `finished`, which becomes the single-pack field too.
void placePack(CharacterPackState& state, const CharacterPackResult& finished)
{
    // Drops every earlier pack of the same character, so that character is left with exactly one
    // pack. Because allPacks() also includes a `pack` missing from `packs`, that entry is folded
    // into the list. Example: [A1, B1, A2] finishing A3 gives [B1, A3].
    QList<CharacterPackResult> packs;
    for (const CharacterPackResult& pack : state.allPacks()) {
        if (pack.versionID != finished.versionID)
            packs.append(pack);
    }
    packs.append(finished);
    state.packs = packs;
    state.pack = finished;
}

// The returned pointer points into `versions` and is valid only until that list is next changed.
const CharacterPackVersion* versionWithID(const CharacterPackState& state, const QString& id)
{
    const auto found = std::find_if(state.versions.cbegin(), state.versions.cend(),
        [&](const CharacterPackVersion& version) { return version.id == id; });
    return found == state.versions.cend() ? nullptr : &*found;
}

} // namespace

// Added poses of "stickers" and "replacement" operations come from their stored names, offset by
// addedPoseBase. Example: with initialImageCount 20, index 22 gives additionalPoseNames[2].
// Without those lists the lookup falls through to the kind and version checks.
std::optional<QString> CharacterPackOperation::poseName(qint64 index) const
{
    if (carriesAddedPoses(*this) && additionalPoseNames)
        return entryAt(*additionalPoseNames, index - addedPoseBase(*this));
    // Older "expressive" operations always offset by 20, whatever initialImageCount holds.
    if (kind == QStringLiteral("expressive"))
        return entryAt(expressivePoseNames(), index - 20);
    if (kind == QStringLiteral("emoji"))
        return entryAt(emojiPoseNames(), index - addedPoseBase(*this));
    // Otherwise the index is a position in the pack list of the pose version. A missing version
    // counts as 0 and selects the legacy list, and any version above 4 uses the current list.
    const qint64 version = poseVersion.value_or(0);
    if (version < 3)
        return entryAt(legacyPoseNames(), index);
    if (version == 3)
        return entryAt(posePackNamesV3(), index);
    if (version == 4)
        return entryAt(posePackNamesV4(), index);
    return entryAt(posePackNames(), index);
}

std::optional<qint64> CharacterPackOperation::serviceIndex(qint64 index) const
{
    if (carriesAddedPoses(*this) && additionalServiceIndices)
        return entryAt(*additionalServiceIndices, index - addedPoseBase(*this));
    // Emoji positions continue from service index 27: with a base of 20, index 20 asks for 27 and
    // index 31 for 38.
    if (kind == QStringLiteral("emoji"))
        return index + 27 - addedPoseBase(*this);
    // Only "pack" operations with a recorded pose version remap positions; previews and every
    // other kind request the service index equal to the position.
    if (kind != QStringLiteral("pack") || !poseVersion)
        return index;
    // Versions 5 and above use the current table, so position 3 asks for 26, the raised eyebrow.
    // Positions outside a table fall through to the position itself.
    if (*poseVersion >= 5 && index >= 0 && index < posePackServiceIndices().size())
        return posePackServiceIndices().at(index);
    if (*poseVersion == 3 && index >= 0 && index < posePackServiceIndicesV3().size())
        return posePackServiceIndicesV3().at(index);
    if (*poseVersion == 4 && index >= 0 && index < posePackServiceIndicesV4().size())
        return posePackServiceIndicesV4().at(index);
    return index;
}

// The checks run in a fixed order, and that order decides which message the user sees when several
// apply.
Outcome CharacterPackState::beginGeneration(bool packRequested, const std::optional<QString>& photoFile,
    const CharacterOptionMap& changes, bool freshPhoto)
{
    if (operation)
        return failure(QStringLiteral("Finish or cancel the current generation before starting another."));
    const std::optional<CharacterPackVersion> selected = selectedVersion();
    // A pack request fails for a selected character that already has a pack.
    if (packRequested && selected && selectedPack())
        return failure(QStringLiteral("This character's pose pack is already complete. Choose a saved pose, "
                                      "or select another character."));
    // Previews are limited to three saved versions; pack requests are not counted against this
    // limit.
    if (!packRequested && versions.size() >= 3)
        return failure(QStringLiteral(
            "All three character options are used. Choose any saved version for its full pose pack."));
    // freshPhoto ignores the selection entirely, so a preview starts from empty settings and a
    // pack request fails with "Choose a preview first."
    const std::optional<CharacterPackVersion> base = freshPhoto ? std::nullopt : selected;
    if (packRequested && !base)
        return failure(QStringLiteral("Choose a preview first."));
    // A newly supplied photo takes priority over the base's reference file.
    const std::optional<QString> reference = photoFile ? photoFile
        : base                                         ? std::optional(base->referenceFile)
                                                       : std::nullopt;
    if (!reference)
        return failure(QStringLiteral("Take a photo or upload one first."));

    const CharacterOptionMap canonicalChanges = canonicalizeOptionValues(changes);
    CharacterOptionMap settings = base ? base->settings : CharacterOptionMap();
    // Only previews apply the requested changes; a pack keeps the base's settings as they are.
    if (!packRequested) {
        for (auto it = canonicalChanges.constBegin(); it != canonicalChanges.constEnd(); ++it)
            settings.insert(it.key(), it.value());
    }

    CharacterPackOperation created
        = newOperation(packRequested ? QStringLiteral("pack") : QStringLiteral("preview"));
    // A pack's total is the length of the current pack list (32); a preview makes 2 images.
    created.total = packRequested ? posePackNames().size() : 2;
    created.referenceFile = *reference;
    if (base)
        created.baseVersionID = base->id;
    created.settings = canonicalizeOptionValues(settings);
    created.changes = packRequested ? CharacterOptionMap() : canonicalChanges;
    created.photoChanged = photoFile.has_value();
    // `base` is always set here because a pack request without it failed above. Its images seed
    // the pack: a 2-image preview leaves 30 of the 32 images to append.
    if (packRequested)
        created.images = base->images;
    // A preview built on a selected character counts as a revision of it.
    created.isRevision = !packRequested && base.has_value();
    operation = created;
    return {};
}

Outcome CharacterPackState::appendGeneratedImage(const CharacterPackImage& image)
{
    // Fails when nothing is pending or the operation already holds `total` images.
    if (!operation || operation->images.size() >= operation->total)
        return failure(QStringLiteral("No image is pending."));
    // An asset ID already held returns success without change, so delivering the same image twice
    // counts it once.
    const bool held = std::any_of(operation->images.cbegin(), operation->images.cend(),
        [&](const CharacterPackImage& i) { return i.assetID == image.assetID; });
    if (held)
        return {};

    // Works on a copy, so a failure in the replacement branch below leaves `operation` exactly as
    // it was.
    CharacterPackOperation updated = *operation;
    updated.images.append(image);
    // Each stored image clears the error and request ID and puts the status back to "ready".
    updated.status = QStringLiteral("ready");
    updated.error.reset();
    updated.requestID.reset();
    if (updated.images.size() < updated.total) {
        operation = updated;
        return {};
    }

    // A replacement's single image takes the position of replacementAssetID in the character's
    // latest pack, and that pack is then placed again as the character's only pack.
    if (updated.kind == QStringLiteral("replacement")) {
        std::optional<CharacterPackResult> last = lastPackOf(*this, updated.baseVersionID);
        if (!last || !updated.replacementAssetID)
            return failure(QStringLiteral("The sticker being replaced is no longer in your library."));
        const auto replaced = std::find_if(last->images.begin(), last->images.end(),
            [&](const CharacterPackImage& i) { return i.assetID == *updated.replacementAssetID; });
        if (replaced == last->images.end())
            return failure(QStringLiteral("The sticker being replaced is no longer in your library."));
        *replaced = updated.images.last();
        placePack(*this, *last);
    } else if (isPackGroup(updated.kind)) {
        CharacterPackResult finished;
        const std::optional<CharacterPackResult> last = lastPackOf(*this, updated.baseVersionID);
        // A "pack" gets a new pack id (the operation's id); sticker updates and the older kinds
        // keep the id of the pack they extend, unless no pack exists.
        finished.id = updated.kind == QStringLiteral("pack") || !last ? updated.id : last->id;
        finished.versionID = updated.baseVersionID.value_or(QString());
        finished.images = updated.images;
        // Operations without a pose version record their pack as version 2.
        finished.poseVersion = updated.poseVersion.value_or(2);
        placePack(*this, finished);
    } else {
        // A finished preview becomes a saved character whose revision is the count before
        // appending (0 for the first), and it becomes the selection.
        CharacterPackVersion saved;
        saved.id = updated.id;
        saved.revision = versions.size();
        saved.settings = updated.settings;
        saved.images = updated.images;
        saved.referenceFile = updated.referenceFile;
        versions.append(saved);
        selectedVersionID = saved.id;
    }
    // The operation is cleared only on completion; a partial pack stays pending.
    operation.reset();
    return {};
}

Outcome CharacterPackState::deleteVersion(const QString& id)
{
    // Refuses only when the pending operation is based on this character; a preview without a base
    // does not block deletion.
    if (operation && operation->baseVersionID == id)
        return failure(
            QStringLiteral("Pause or finish this character\u2019s generation before deleting it."));
    versions.removeIf([&](const CharacterPackVersion& version) { return version.id == id; });
    // Rebuilding from allPacks() also copies a `pack` held only in the single-pack field into
    // `packs`.
    QList<CharacterPackResult> kept;
    for (const CharacterPackResult& p : allPacks()) {
        if (p.versionID != id)
            kept.append(p);
    }
    packs = kept;
    if (pack && pack->versionID == id)
        pack.reset();
    if (selectedVersionID == id)
        selectedVersionID = versions.isEmpty() ? std::nullopt : std::optional(versions.last().id);
    return {};
}

Outcome CharacterPackState::selectVersion(const QString& id)
{
    // A pending operation and an unknown id both give the same message.
    if (operation || !versionWithID(*this, id))
        return failure(
            QStringLiteral("Finish the current generation before choosing another saved character."));
    selectedVersionID = id;
    return {};
}

Outcome CharacterPackState::beginStickerUpdate(const std::optional<QString>& id)
{
    if (operation)
        return failure(QStringLiteral("Finish the current generation first."));
    // A nullopt id keeps the current selection. A valid id is selected at once, and that selection
    // stays even if a later check fails.
    if (id) {
        if (!versionWithID(*this, *id))
            return failure(QStringLiteral("This character is no longer in your library."));
        selectedVersionID = *id;
    }
    const std::optional<CharacterPackVersion> selected = selectedVersion();
    const std::optional<CharacterPackResult> selectedPackResult = selectedPack();
    // Without a pack nothing counts as missing, so the call fails with "up to date".
    const QList<MissingStickerPose> missing = selectedPackResult
        ? missingStickerPoses(selectedPackResult->images, selectedPackResult->poseVersion)
        : QList<MissingStickerPose>();
    if (!selected || missing.isEmpty())
        return failure(QStringLiteral("This character\u2019s stickers are up to date."));

    CharacterPackOperation created = newOperation(QStringLiteral("stickers"));
    // Existing images are copied in, so only the missing poses are appended. Example: a version-4
    // pack of 20 lacks 12 current poses, giving a total of 32.
    created.total = selectedPackResult->images.size() + missing.size();
    created.referenceFile = selected->referenceFile;
    created.settings = selected->settings;
    created.baseVersionID = selected->id;
    created.images = selectedPackResult->images;
    // initialImageCount marks where the added poses start for poseName and serviceIndex.
    created.initialImageCount = selectedPackResult->images.size();
    QList<qint64> indices;
    QStringList names;
    for (const auto& [index, name] : missing) {
        indices.append(index);
        names.append(name);
    }
    created.additionalServiceIndices = indices;
    created.additionalPoseNames = names;
    operation = created;
    return {};
}

Outcome CharacterPackState::beginStickerReplacement(const QString& assetID, const QString& id)
{
    if (operation)
        return failure(QStringLiteral("Finish the current generation first."));
    const CharacterPackVersion* character = versionWithID(*this, id);
    // A missing character, no pack, an absent sticker and a non-regenerable pose all end in the
    // same failure below.
    const std::optional<CharacterPackResult> last = character ? lastPackOf(*this, id) : std::nullopt;
    std::optional<std::pair<QString, qint64>> regenerable;
    if (last) {
        const auto sticker = std::find_if(last->images.cbegin(), last->images.cend(),
            [&](const CharacterPackImage& i) { return i.assetID == assetID; });
        if (sticker != last->images.cend()) {
            // The pose name must equal a listed name exactly; the last match wins.
            for (const auto& pose : regenerableStickerPoses()) {
                if (pose.first == sticker->pose)
                    regenerable = pose;
            }
        }
    }
    if (!regenerable)
        return failure(
            QStringLiteral("Choose a saved Curious Lean or Delighted Smile sticker to regenerate."));

    // The selection changes only after every check has passed.
    selectedVersionID = id;
    CharacterPackOperation created = newOperation(QStringLiteral("replacement"));
    created.total = 1;
    created.referenceFile = character->referenceFile;
    created.settings = character->settings;
    created.baseVersionID = id;
    // Copies the pack's pose version, which may be absent.
    created.poseVersion = last->poseVersion;
    // A base of 0 with single-entry lists maps image 0 to the chosen pose, for example "curious
    // lean" with service index 16.
    created.initialImageCount = 0;
    created.additionalServiceIndices = QList<qint64> { regenerable->second };
    created.additionalPoseNames = QStringList { regenerable->first };
    created.replacementAssetID = assetID;
    operation = created;
    return {};
}

} // namespace glimplet
