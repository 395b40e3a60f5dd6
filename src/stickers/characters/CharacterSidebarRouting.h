#pragma once

#include "characters/service/CharacterPackState.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace glimplet {

class EditorDocument;

// What the Characters sidebar shows at one moment.
enum class CharacterSidebarView {
    savedCharacter, // the detail of one saved character
    charactersPanel, // the list of built-in and saved characters
    puppetInspector, // the main figure's inspector
    additionalPuppetInspector, // one extra figure's inspector
};

struct CharacterSidebarRoute {
    CharacterSidebarView view = CharacterSidebarView::charactersPanel;
    std::optional<QString> savedCharacterID; // with savedCharacter
    std::optional<QUuid> layer; // with additionalPuppetInspector
    // The view sits under the selection inspector's "Character" heading.
    bool underCharacterHeading = false;

    friend bool operator==(const CharacterSidebarRoute&, const CharacterSidebarRoute&) = default;
};

// The editor's state that steers the sidebar.
struct CharacterSidebarInputs {
    std::optional<QString> selectedSavedCharacterID;
    bool characterBrowserOpen = false;
};

// The saved character with exactly that id, the first in stored order; none without an id.
std::optional<CharacterPackVersion> findSavedCharacter(
    const CharacterPackState& state, const std::optional<QString>& id);

// The Character tab of the sticker tray, first match wins: an existing selected saved character, the
// browser flag, the selected main figure (its inspector, which gives way to the panel while the figure is
// hidden), a selected extra figure whose layer exists, and otherwise the panel.
CharacterSidebarRoute routeCharacterSidebar(
    const CharacterPackState& packs, const CharacterSidebarInputs& inputs, const EditorDocument& document);

// The main figure's inspector (in the tray and in the inspector sidebar): a selected saved character
// shows its detail, the browser flag or a hidden figure the panel, and otherwise the inspector.
CharacterSidebarRoute routePuppetInspector(
    const CharacterPackState& packs, const CharacterSidebarInputs& inputs, bool puppetVisible);

// An extra figure's inspector ignores the selected saved character; only the browser flag replaces it.
CharacterSidebarRoute routeAdditionalPuppetInspector(
    const CharacterSidebarInputs& inputs, const QUuid& layer);

// The last pack made from this character (the list searched from its end).
std::optional<CharacterPackResult> newestCharacterPack(const CharacterPackState& state, const QString& id);
// The library's pending operation when it was started from this character.
std::optional<CharacterPackOperation> characterOperation(const CharacterPackState& state, const QString& id);

// The images shown for a saved character, first match wins: its newest pack's, its own pending operation's
// (those generated so far), then its own foundation looks.
QList<CharacterPackImage> savedCharacterImages(
    const CharacterPackState& state, const CharacterPackVersion& character);

// Everything the detail of one saved character is drawn from.
struct SavedCharacterInputs {
    CharacterPackVersion character;
    QList<CharacterPackImage> images;
    qint64 slotCount = 0;
    std::optional<CharacterPackResult> pack;
    std::optional<CharacterPackOperation> operation;
};

// The slot count: without an operation the pack's image count, or the length of the current pose list
// without a pack; with a replacement the number of images shown; with any other operation its total.
SavedCharacterInputs savedCharacterInputs(
    const CharacterPackState& state, const CharacterPackVersion& character);

} // namespace glimplet
