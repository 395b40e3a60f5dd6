#pragma once

#include "characters/service/CharacterGenerationRecords.h"
#include "characters/service/CharacterPackState.h"

#include <QString>
#include <optional>

namespace glimplet {

// Everything the creation window's footer decides from: the window's flow flags and the model's values.
struct CharacterActionInputs {
    bool requiresFreshPhoto = false;
    bool hasFreshPhoto = false;
    bool adjusting = false;
    CharacterPackState state;
    bool hasPhoto = false;
    bool hasChanges = false;
    bool busy = false;
    bool loaded = false;
    CharacterServiceAvailability availability { true, std::nullopt, std::nullopt, std::nullopt };
};

// Which buttons the footer's button row holds.
enum class CharacterActionRow {
    // Guided photos on screen, or a generation pending: no buttons.
    none,
    // "Redo photos" and "Make my character".
    newCharacter,
    // "Cancel adjustments" and "Update character".
    adjusting,
    // "Use another photo", "Adjust my character" and, without a pose pack, "Create 32 poses".
    savedCharacter,
};

// The creation window's footer: its button row with each button's state, the reason a new character
// cannot be made, the availability link and the note on three characters. Pure, so the widgets only
// render it.
class CharacterActionBar {
public:
    static inline const QString kThreeCharactersNote = QStringLiteral(
        "You\u2019ve created all three character options. Choose any saved version above to create its full "
        "32-pose pack.");

    explicit CharacterActionBar(CharacterActionInputs inputs)
        : m_in(std::move(inputs))
    { }

    CharacterActionRow row() const;
    // Why "Make my character" is disabled; nothing when a character can be made now.
    std::optional<QString> disabledReason() const;

    bool updateEnabled() const;
    // "Use another photo" and "Adjust my character".
    bool savedCharacterActionsEnabled() const;
    bool showsCreatePoses() const;
    bool createPosesEnabled() const { return !m_in.busy; }

    // The reason line under the buttons, when one shows.
    std::optional<QString> reasonLine() const;
    bool showsAvailabilityLink() const { return !m_in.availability.available; }
    bool showsThreeCharactersNote() const { return m_in.state.versions.size() >= 3; }

private:
    bool canCreateAnotherCharacter() const;
    bool newCharacterShown() const { return m_in.state.versions.isEmpty() || m_in.hasFreshPhoto; }

    CharacterActionInputs m_in;
};

} // namespace glimplet
