#pragma once

#include "core/Binding.h"
#include "editor/model/AdditionalPuppetLayer.h"
#include "stickers/characters/CharacterSidebarContext.h"

#include <QString>

namespace glimplet {

// The actions of the character views that change the editor's state. Main thread only.
namespace CharacterSidebarActions {

// "All characters": the sticker tray on the Character tab with the Characters panel.
void showAllCharacters(const CharacterSidebarContext& context);
// Add of a built-in character: the figure is placed and selected, and the sidebar shows its inspector.
void addDefaultCharacter(const CharacterSidebarContext& context, const QString& id);
// A saved character's card: its detail, with the main figure selected.
void openSavedCharacter(const CharacterSidebarContext& context, const QString& id);
// A card's delete button: the editor asks for confirmation.
void requestCharacterDeletion(const CharacterSidebarContext& context, const QString& id);
// A new-character slot or the generation card: the character creation window, starting from a new photo.
void startNewCharacter(const CharacterSidebarContext& context);
// "Check again": asks the service once more; the answer shows through the model's availability.
void recheckCharacterService(const CharacterSidebarContext& context);
// The text last typed into a character's name field, else `fallback`; typing stores the whole text.
QString characterNameDraft(
    const CharacterSidebarContext& context, const QString& id, const QString& fallback);
void setCharacterNameDraft(const CharacterSidebarContext& context, const QString& id, const QString& text);
// "Reset pose" of an extra figure: its five points back to the rest pose, one write per point; style,
// reaction, facing, arm handles and the selection stay.
void resetAdditionalPuppetPose(const Binding<AdditionalPuppetLayer>& layer);

} // namespace CharacterSidebarActions

} // namespace glimplet
