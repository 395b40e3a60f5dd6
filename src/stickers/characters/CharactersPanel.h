#pragma once

#include "stickers/characters/CharacterSidebarContext.h"

#include <QByteArray>
#include <QWidget>

class QVBoxLayout;

namespace glimplet {

// Where the user picks a character for the screenshot: "Characters", the built-in ones under "Default"
// (a click adds one to the canvas) and the user's own under "Yours" (up to three cards and free places,
// or the invitation to generate one while none is saved), with a notice and "Check again" while the
// character service is unavailable. It follows the character library through `refresh`.
class CharactersPanel final : public QWidget {
    Q_OBJECT
public:
    explicit CharactersPanel(const CharacterSidebarContext& context, QWidget* parent = nullptr);

    // Builds the "Yours" section again when what it shows has changed.
    void refresh();

private:
    QWidget* makeDefaultSection();
    void rebuildYours();

    CharacterSidebarContext m_context;
    QVBoxLayout* m_yours = nullptr;
    QByteArray m_yoursShown;
};

} // namespace glimplet
