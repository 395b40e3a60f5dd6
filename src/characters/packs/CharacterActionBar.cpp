/*
 * Derives the footer's button row, each button's enabled state and the reason line purely from the
 * inputs given at construction, reading them again on every query. row() and reasonLine() both
 * test requiresFreshPhoto and newCharacterShown, so the reason line appears exactly when the
 * new-character row does.
 */
#include "characters/packs/CharacterActionBar.h"

namespace glimplet {

// Order matters. A fresh-photo flow hides everything first. The new-character row wins over a
// pending operation, so "Make my character" stays visible while one runs, and disabledReason then
// explains why it is disabled.
CharacterActionRow CharacterActionBar::row() const
{
    if (m_in.requiresFreshPhoto)
        return CharacterActionRow::none;
    if (newCharacterShown())
        return CharacterActionRow::newCharacter;
    if (m_in.state.operation)
        return CharacterActionRow::none;
    if (m_in.adjusting)
        return CharacterActionRow::adjusting;
    return CharacterActionRow::savedCharacter;
}

std::optional<QString> CharacterActionBar::disabledReason() const
{
    if (!m_in.loaded)
        return QStringLiteral("Your saved character library is still loading.");
    if (m_in.state.operation)
        return QStringLiteral("Finish or cancel the current character first.");
    if (m_in.busy)
        return QStringLiteral("Glimplet is finishing the previous action.");
    if (!m_in.hasPhoto)
        return QStringLiteral("Your reference photo is missing. Redo the photos to continue.");
    // Only availability counts: a usage limit still lets stickers finish, but blocks a new character.
    if (m_in.availability.available)
        return std::nullopt;
    return m_in.availability.message.value_or(
        QStringLiteral("Character generation is unavailable right now."));
}

bool CharacterActionBar::canCreateAnotherCharacter() const
{
    // At three saved versions this turns false, which is the same count at which
    // showsThreeCharactersNote starts to show.
    return m_in.loaded && m_in.state.versions.size() < 3 && !m_in.state.operation;
}

bool CharacterActionBar::updateEnabled() const
{
    return canCreateAnotherCharacter() && (m_in.hasChanges || m_in.hasPhoto) && !m_in.busy;
}

bool CharacterActionBar::savedCharacterActionsEnabled() const
{
    return canCreateAnotherCharacter() && !m_in.busy;
}

bool CharacterActionBar::showsCreatePoses() const
{
    return !m_in.state.selectedPack().has_value();
}

std::optional<QString> CharacterActionBar::reasonLine() const
{
    if (m_in.requiresFreshPhoto || !newCharacterShown())
        return std::nullopt;
    return disabledReason();
}

} // namespace glimplet
