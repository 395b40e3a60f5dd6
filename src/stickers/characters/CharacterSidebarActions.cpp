/*
 * Small write operations the character views call. Each one changes the editor's view state
 * through editor.update, the document, or the library model. None of them touches a view directly:
 * the sidebar picks up the resulting change signals and routes again.
 */
#include "stickers/characters/CharacterSidebarActions.h"

#include "characters/packs/CharacterPackModel.h"
#include "editor/model/EditorDocument.h"
#include "editor/window/EditorViewModel.h"

namespace glimplet::CharacterSidebarActions {

void showAllCharacters(const CharacterSidebarContext& context)
{
    context.editor.openStickerPanel(MacStickerTab::character);
}

void addDefaultCharacter(const CharacterSidebarContext& context, const QString& id)
{
    // Clearing both the saved id and the browser flag lets the tray's routing fall through to the
    // document's selection.
    context.editor.document().addCharacter(id);
    context.editor.update([](EditorViewState& state) {
        state.characterBrowserOpen = false;
        state.selectedSavedCharacterID.reset();
    });
}

void openSavedCharacter(const CharacterSidebarContext& context, const QString& id)
{
    // With a saved id set, routeCharacterSidebar and routePuppetInspector show the detail whatever
    // is selected; the extra-figure route ignores the id.
    context.editor.update([&id](EditorViewState& state) {
        state.selectedSavedCharacterID = id;
        state.characterBrowserOpen = false;
    });
    context.editor.document().setSelection(EditorSelection::puppet());
}

void requestCharacterDeletion(const CharacterSidebarContext& context, const QString& id)
{
    context.editor.update([&id](EditorViewState& state) { state.characterPendingDeletion = id; });
}

void startNewCharacter(const CharacterSidebarContext& context)
{
    // Two updates in this order: anything reacting to the window flag already sees the fresh-start
    // flag.
    context.editor.update([](EditorViewState& state) { state.avatarCaptureStartsFresh = true; });
    context.editor.update([](EditorViewState& state) { state.showingAvatarCapture = true; });
}

void recheckCharacterService(const CharacterSidebarContext& context)
{
    // Every click asks again, also while an earlier question is still out; the model publishes the answer.
    context.packs.refreshServiceAvailability();
}

QString characterNameDraft(const CharacterSidebarContext& context, const QString& id, const QString& fallback)
{
    // Drafts are keyed by character id; a stored empty draft is returned as empty, and only a
    // missing one gives fallback.
    return context.editor.state().characterNameDrafts.value(id, fallback);
}

void setCharacterNameDraft(const CharacterSidebarContext& context, const QString& id, const QString& text)
{
    // Replaces any earlier draft for the same id.
    context.editor.update([&](EditorViewState& state) { state.characterNameDrafts.insert(id, text); });
}

void resetAdditionalPuppetPose(const Binding<AdditionalPuppetLayer>& layer)
{
    // The member pointer picks the point; each write reads the layer again, so earlier writes are
    // kept and each point is a separate set.
    const auto write = [&layer](QPointF AdditionalPuppetLayer::*point, QPointF value) {
        AdditionalPuppetLayer figure = layer.get();
        figure.*point = value;
        layer.set(figure);
    };
    write(&AdditionalPuppetLayer::bodyPoint, { 0.42, 0.62 });
    write(&AdditionalPuppetLayer::leftHandPoint, { 0.2, 0.43 });
    write(&AdditionalPuppetLayer::leftControlPoint, { 0.3, 0.6 });
    write(&AdditionalPuppetLayer::rightHandPoint, { 0.58, 0.4 });
    write(&AdditionalPuppetLayer::rightControlPoint, { 0.54, 0.58 });
}

} // namespace glimplet::CharacterSidebarActions
