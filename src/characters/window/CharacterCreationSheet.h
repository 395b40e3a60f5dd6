#pragma once

#include "editor/window/EditorCharacterService.h"

#include <QDialog>

namespace glimplet {

class CharacterPackModel;

// The character creation window as the editor presents it, on the system's camera and file dialogs.
QDialog* makeCharacterCreationSheet(
    CharacterPackModel& model, QWidget* parent, EditorCreationSheetRequest request);

} // namespace glimplet
