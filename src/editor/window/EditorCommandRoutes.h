#pragma once

namespace glimplet {

class EditorViewModel;

// The commands of the top bar and the copy controls that the keyboard and the tool strip reach as well,
// each in one place, so that every way to a command runs the same code.
namespace EditorCommandRoutes {

// Switches between the screenshot and its redacted preview; the text selection sheet and the recognised
// text popover close.
void toggleRedactedPreview(EditorViewModel& model);
// Opens or closes the recognised-text popover.
void toggleTextRecognitionMenu(EditorViewModel& model);
void copyAllRecognizedText(EditorViewModel& model);
// Offers the screenshot's text for free selection, once the redaction gate lets it through.
void selectTextFreely(EditorViewModel& model);
void copyEditedImage(EditorViewModel& model);
// Saves the edited image through the Save panel.
void chooseSaveLocation(EditorViewModel& model);

} // namespace EditorCommandRoutes

} // namespace glimplet
