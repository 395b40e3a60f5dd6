#pragma once

#include "stickers/characters/CharacterCardButton.h"

namespace glimplet {

// A free place in the row of saved characters: a plus over "Character n". It opens the character creation
// window; while the character model is busy it is disabled and faded.
class NewCharacterSlot final : public CharacterCardButton {
    Q_OBJECT
public:
    // `pendingOperation`: a generation is waiting, which the creation window lets the user retry or cancel.
    NewCharacterSlot(int number, bool busy, bool pendingOperation, QWidget* parent = nullptr);
};

} // namespace glimplet
