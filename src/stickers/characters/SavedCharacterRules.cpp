/*
 * Turns a saved character's stored pack state and its pending operation into the texts, offers and
 * placeholder contents its sidebar views show, with no widget involved. Each function reads only
 * its arguments. Statuses such as "failed", "paused", "ready" and "running", and the kind
 * "replacement", are compared literally. In the status sentence, a status it does not know reads
 * like a running one.
 */
#include "stickers/characters/SavedCharacterRules.h"

#include "characters/service/CharacterPoseCatalogue.h"
#include "platform/icons/Icons.h"

#include <QStringList>
#include <algorithm>

namespace glimplet {

namespace {

// Replacement operations get their own wording, with no pose counts.
bool isReplacement(const CharacterPackOperation& operation)
{
    return operation.kind == QStringLiteral("replacement");
}

} // namespace

QString savedCharacterDisplayName(const CharacterPackVersion& character, qsizetype position)
{
    // A name that is present but empty is still returned, so an empty string shows rather than the
    // numbered fallback.
    if (character.name)
        return *character.name;
    return QStringLiteral("Character %1").arg(position);
}

qsizetype savedCharacterPosition(const CharacterPackState& state, const QString& id)
{
    // Linear search with a 1-based result: the third stored version gives 3. An id that is not
    // found also gives 1, the same as the first entry.
    for (qsizetype i = 0; i < state.versions.size(); ++i) {
        if (state.versions[i].id == id)
            return i + 1;
    }
    return 1;
}

QString generationStatusSentence(const CharacterPackOperation& operation)
{
    const bool failed = operation.status == QStringLiteral("failed");
    if (isReplacement(operation))
        return failed ? QStringLiteral("Sticker regeneration stopped.")
                      : QStringLiteral("Regenerating sticker…");
    const qint64 made = operation.images.size();
    const qint64 total = operation.total;
    if (failed)
        return QStringLiteral("Generation stopped at %1 of %2 poses.").arg(made).arg(total);
    if (operation.status == QStringLiteral("paused"))
        return QStringLiteral("Generation paused at %1 of %2 poses.").arg(made).arg(total);
    // While running, the pose in progress is the one after those made, capped at the total. With 5
    // of 32 made it reads "Generating pose 6 of 32…"; with 32 of 32 made it stays "32 of 32"
    // rather than 33.
    return QStringLiteral("Generating pose %1 of %2…").arg(std::min(total, made + 1)).arg(total);
}

std::optional<QString> generationResumeTitle(const CharacterPackOperation& operation)
{
    // Failed is checked first. A "running" or unknown status gives no button.
    if (operation.status == QStringLiteral("failed"))
        return QStringLiteral("Retry generation");
    if (operation.status == QStringLiteral("paused") || operation.status == QStringLiteral("ready"))
        return QStringLiteral("Continue generating");
    return std::nullopt;
}

bool generationAnimates(const CharacterPackOperation& operation, bool busy)
{
    // A stored "running" status alone is not enough: without busy the placeholders show a static
    // symbol instead of a loader.
    return busy && operation.status == QStringLiteral("running");
}

bool offersPoseGeneration(const SavedCharacterInputs& inputs)
{
    // The count must be exactly two: with one or three images the offer is withheld.
    return !inputs.pack && !inputs.operation && inputs.images.size() == 2;
}

bool offersStickerUpdate(const SavedCharacterInputs& inputs)
{
    // Offered only when missingStickerPoses finds at least one pose that the pack's images lack
    // for its poseVersion.
    return inputs.pack && !inputs.operation
        && !missingStickerPoses(inputs.pack->images, inputs.pack->poseVersion).isEmpty();
}

QString capitalizedPoseName(const QString& pose)
{
    // Lower-cases the name first, then upper-cases each letter or digit that follows a
    // non-alphanumeric character: "SHY-wave" becomes "Shy-Wave".
    QString result = pose.toLower();
    bool startOfWord = true;
    for (QChar& c : result) {
        if (startOfWord && c.isLetterOrNumber())
            c = c.toUpper();
        startOfWord = !c.isLetterOrNumber();
    }
    return result;
}

bool offersStickerRegeneration(const QString& pose)
{
    // Exact, case-sensitive comparison against the first element of each regenerableStickerPoses
    // entry.
    return std::ranges::any_of(
        regenerableStickerPoses(), [&pose](const auto& entry) { return entry.first == pose; });
}

bool stickerRegenerationEnabled(const CharacterPackState& state, bool busy)
{
    // Disabled while busy, and while any operation is stored for the character.
    return !busy && !state.operation;
}

PosePlaceholder posePlaceholder(
    const std::optional<CharacterPackOperation>& operation, bool busy, qint64 index)
{
    PosePlaceholder placeholder;
    // No operation, or no request in flight, means no loader. In that case a failed operation
    // shows a retry arrow and anything else a sparkle.
    placeholder.loader = operation && generationAnimates(*operation, busy);
    if (!placeholder.loader) {
        placeholder.symbol = operation && operation->status == QStringLiteral("failed")
            ? Icons::symbol("arrow.clockwise")
            : Icons::symbol("sparkle");
    }
    // Captions are 1-based: index 0 reads "Pose 1", or "Pose 1 · not started" when there is no
    // operation.
    placeholder.caption = operation ? QStringLiteral("Pose %1").arg(index + 1)
                                    : QStringLiteral("Pose %1 · not started").arg(index + 1);
    return placeholder;
}

QString savedCharacterCardStatus(const CharacterPackOperation& operation)
{
    // With 12 images of 32, a failed status gives "12/32 stopped", while running or ready gives a
    // plain "12/32".
    QString text = QStringLiteral("%1/%2").arg(operation.images.size()).arg(operation.total);
    if (operation.status == QStringLiteral("failed"))
        text += QStringLiteral(" stopped");
    else if (operation.status == QStringLiteral("paused"))
        text += QStringLiteral(" paused");
    return text;
}

} // namespace glimplet
