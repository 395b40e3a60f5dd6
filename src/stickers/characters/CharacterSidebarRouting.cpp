/*
 * Pure functions that decide which character view to show and what one saved character's detail is
 * built from. The route functions read the selected saved-character id and the browser flag, plus
 * either the library's state or the document's selection. The others pick, for one character, its
 * newest pack, the pending operation started from it, the images to show and the slot count. None
 * of them change state, so the sidebar can call them on every change and compare results.
 */
#include "stickers/characters/CharacterSidebarRouting.h"

#include "characters/service/CharacterPoseCatalogue.h"
#include "editor/model/EditorDocument.h"

#include <algorithm>

namespace glimplet {

std::optional<CharacterPackVersion> findSavedCharacter(
    const CharacterPackState& state, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    // Linear scan in stored order; the first matching id wins.
    for (const CharacterPackVersion& version : state.versions) {
        if (version.id == *id)
            return version;
    }
    return std::nullopt;
}

CharacterSidebarRoute routeCharacterSidebar(
    const CharacterPackState& packs, const CharacterSidebarInputs& inputs, const EditorDocument& document)
{
    // An id that matches no saved character is ignored, so a deleted character falls through to
    // the later rules.
    if (const auto saved = findSavedCharacter(packs, inputs.selectedSavedCharacterID))
        return { CharacterSidebarView::savedCharacter, saved->id, std::nullopt, false };
    // A default route is the Characters panel with no id, no layer and no heading.
    if (inputs.characterBrowserOpen)
        return {};
    const EditorSelection selection = document.selection();
    if (selection.kind() == EditorSelection::Kind::puppet) {
        // The saved id and the browser flag were already ruled out above, so only visibility
        // decides here: a hidden figure gives the panel.
        CharacterSidebarRoute route = routePuppetInspector(packs, inputs, document.puppetVisible());
        route.underCharacterHeading = true;
        return route;
    }
    // An extra-figure selection without an id, or with an id that matches no layer, falls through
    // to the panel.
    if (selection.kind() == EditorSelection::Kind::additionalPuppet && selection.id()) {
        for (const AdditionalPuppetLayer& layer : document.additionalPuppets()) {
            if (layer.id == *selection.id()) {
                CharacterSidebarRoute route = routeAdditionalPuppetInspector(inputs, layer.id);
                route.underCharacterHeading = true;
                return route;
            }
        }
    }
    return {};
}

CharacterSidebarRoute routePuppetInspector(
    const CharacterPackState& packs, const CharacterSidebarInputs& inputs, bool puppetVisible)
{
    if (const auto saved = findSavedCharacter(packs, inputs.selectedSavedCharacterID))
        return { CharacterSidebarView::savedCharacter, saved->id, std::nullopt, false };
    if (inputs.characterBrowserOpen || !puppetVisible)
        return {};
    return { CharacterSidebarView::puppetInspector, std::nullopt, std::nullopt, false };
}

CharacterSidebarRoute routeAdditionalPuppetInspector(const CharacterSidebarInputs& inputs, const QUuid& layer)
{
    if (inputs.characterBrowserOpen)
        return {};
    return { CharacterSidebarView::additionalPuppetInspector, std::nullopt, layer, false };
}

std::optional<CharacterPackResult> newestCharacterPack(const CharacterPackState& state, const QString& id)
{
    const QList<CharacterPackResult> packs = state.allPacks();
    // Searched from the end, so the last matching pack in list order wins.
    for (auto pack = packs.crbegin(); pack != packs.crend(); ++pack) {
        if (pack->versionID == id)
            return *pack;
    }
    return std::nullopt;
}

std::optional<CharacterPackOperation> characterOperation(const CharacterPackState& state, const QString& id)
{
    // The library holds at most one operation; it counts only when its base version is this
    // character.
    if (state.operation && state.operation->baseVersionID == id)
        return state.operation;
    return std::nullopt;
}

QList<CharacterPackImage> savedCharacterImages(
    const CharacterPackState& state, const CharacterPackVersion& character)
{
    // Example: a character that has a pack and also a running operation shows the pack's images.
    if (const auto pack = newestCharacterPack(state, character.id))
        return pack->images;
    if (const auto operation = characterOperation(state, character.id))
        return operation->images;
    return character.images;
}

SavedCharacterInputs savedCharacterInputs(
    const CharacterPackState& state, const CharacterPackVersion& character)
{
    SavedCharacterInputs inputs;
    inputs.character = character;
    inputs.images = savedCharacterImages(state, character);
    inputs.pack = newestCharacterPack(state, character.id);
    inputs.operation = characterOperation(state, character.id);
    // Examples: no operation and no pack give the length of posePackNames; a pack of 6 images
    // gives 6; a replacement counts the images chosen above, which are the pack's when a pack
    // exists; any other operation with total -1 gives 0.
    if (!inputs.operation)
        inputs.slotCount = inputs.pack ? inputs.pack->images.size() : posePackNames().size();
    else if (inputs.operation->kind == QStringLiteral("replacement"))
        inputs.slotCount = inputs.images.size();
    else
        inputs.slotCount = std::max<qint64>(0, inputs.operation->total);
    return inputs;
}

} // namespace glimplet
