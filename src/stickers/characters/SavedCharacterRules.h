#pragma once

#include "characters/service/CharacterPackState.h"
#include "stickers/characters/CharacterSidebarRouting.h"

#include <QString>
#include <optional>

namespace glimplet {

// The decisions of a saved character's views that need no widget: texts, which rows show and which
// controls are enabled. `busy` is the character model's flag, `usable` whether its service may be used.

// The name shown for a saved character: its name when it has one (an empty one too), else "Character "
// and its 1-based place in the list.
QString savedCharacterDisplayName(const CharacterPackVersion& character, qsizetype position);
// The 1-based place of the character in the stored list; 1 for one that is not there.
qsizetype savedCharacterPosition(const CharacterPackState& state, const QString& id);

// The first line of the generation status block.
QString generationStatusSentence(const CharacterPackOperation& operation);
// The button under the status block: "Retry generation" after a failure, "Continue generating" while
// paused or ready; none while it runs (the block shows a hint instead).
std::optional<QString> generationResumeTitle(const CharacterPackOperation& operation);
// The loop indicators move only while a request is really in flight.
bool generationAnimates(const CharacterPackOperation& operation, bool busy);

// "Generate 32 poses": no pack, no operation, and exactly the two foundation looks.
bool offersPoseGeneration(const SavedCharacterInputs& inputs);
// "Update stickers": a pack that lacks current poses, and no operation.
bool offersStickerUpdate(const SavedCharacterInputs& inputs);

// A pose name as a tile shows it: every word capitalised ("curious lean" → "Curious Lean").
QString capitalizedPoseName(const QString& pose);
// Whether a filled tile offers "Regenerate sticker (1 image)", and whether that item is enabled.
bool offersStickerRegeneration(const QString& pose);
bool stickerRegenerationEnabled(const CharacterPackState& state, bool busy);

// An empty slot of the pose grid: an animated loader while generating, else a symbol; its caption.
struct PosePlaceholder {
    bool loader = false;
    QString symbol;
    QString caption;
    friend bool operator==(const PosePlaceholder&, const PosePlaceholder&) = default;
};
PosePlaceholder posePlaceholder(
    const std::optional<CharacterPackOperation>& operation, bool busy, qint64 index);

// The status row of a saved character's card: "N/T", with " stopped" or " paused".
QString savedCharacterCardStatus(const CharacterPackOperation& operation);

} // namespace glimplet
