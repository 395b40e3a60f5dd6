#include "characters/window/CharacterCreationSheet.h"

#include "characters/camera/GuidedCharacterCamera.h"
#include "characters/packs/CharacterPackModel.h"
#include "characters/packs/CharacterPhotoIntake.h"
#include "characters/window/CharacterCreationWindow.h"
#include "platform/dialogs/DialogFilePanels.h"

namespace glimplet {

QDialog* makeCharacterCreationSheet(
    CharacterPackModel& model, QWidget* parent, EditorCreationSheetRequest request)
{
    auto* intake = new CharacterPhotoIntake(model, DialogFilePanels::shared());
    auto* window = new CharacterCreationWindow(
        model, *intake, Timer::system(), [] { return GuidedCharacterCamera::makeSystem(); },
        request.requiresFreshPhoto, parent);
    window->setInsertAction(std::move(request.onInsert));
    // A child of the window, so it lives exactly as long as the window that uses it.
    intake->setParent(window);
    return window;
}

} // namespace glimplet
