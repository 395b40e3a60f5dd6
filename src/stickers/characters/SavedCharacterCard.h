#pragma once

#include "characters/service/CharacterPackState.h"
#include "stickers/characters/CharacterSidebarContext.h"

#include <QWidget>

namespace glimplet {

class CharacterCardButton;

// The card of one saved character in the Characters panel: its first look, its name and, while its
// generation is pending, the progress; a click opens its detail. A small delete button sits on the card's
// top-trailing corner and asks the editor for a confirmation.
class SavedCharacterCard final : public QWidget {
    Q_OBJECT
public:
    // `number` is the card's 1-based place in the list.
    SavedCharacterCard(const CharacterSidebarContext& context, const CharacterPackVersion& character,
        int number, QWidget* parent = nullptr);

    CharacterCardButton* openButton() const { return m_open; }
    QWidget* deleteButton() const { return m_delete; }

private:
    CharacterCardButton* m_open = nullptr;
    QWidget* m_delete = nullptr;
};

} // namespace glimplet
