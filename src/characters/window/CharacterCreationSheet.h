#pragma once

#include <QDialog>

namespace glimplet {

class CharacterPackModel;

// The character creation window as the editor presents it: on the system's camera and file dialogs,
// opening at the guided photos while no character is saved. It deletes itself when closed.
QDialog* makeCharacterCreationSheet(CharacterPackModel& model, QWidget* parent);

} // namespace glimplet
