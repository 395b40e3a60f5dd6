// The editor's keys: the shortcut table's answer performed on the view model.
#include "analytics/UsageRecorder.h"
#include "editor/window/EditorViewModel.h"

namespace glimplet {

// Returns false when the table has no entry, so the caller can pass the key on. The table decides
// whether auto-repeats count.
bool EditorViewModel::handleShortcut(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    const std::optional<EditorShortcut> shortcut = EditorShortcuts::lookup(key, modifiers, autoRepeat);
    if (!shortcut)
        return false;
    performShortcut(*shortcut);
    return true;
}

// Each shortcut forwards to the same view-model action as its button, so any gating (redaction
// review, toggling) applies just as it does there.
void EditorViewModel::performShortcut(EditorShortcut shortcut)
{
    switch (shortcut) {
    case EditorShortcut::escape:
        // Escape backs out one step: an open shape picker first, then everything else.
        if (m_state.showingShapes)
            closeShapePicker();
        else
            closeControls();
        return;
    case EditorShortcut::zoomIn:
        stepZoom(+1, UsageZoomInput::keyboard);
        return;
    case EditorShortcut::zoomOut:
        stepZoom(-1, UsageZoomInput::keyboard);
        return;
    case EditorShortcut::zoomToFit:
        // No zoom means fit to the window.
        setViewportZoom(std::nullopt, UsageZoomInput::keyboard);
        return;
    case EditorShortcut::actualSize:
        // A zoom of 1.0 is actual size, recorded as 100 percent.
        setViewportZoom(1.0, UsageZoomInput::keyboard);
        return;
    case EditorShortcut::copyImage:
        copyEditedImage();
        return;
    case EditorShortcut::saveAs:
        chooseSaveLocation();
        return;
    case EditorShortcut::recipes:
        openRecipes();
        return;
    case EditorShortcut::copyAllText:
        // Does nothing while a copy-all is running or the redactions still need review.
        copyAllRecognizedText();
        return;
    case EditorShortcut::selectTextFreely:
        openTextSelection();
        return;
    case EditorShortcut::copyMenu:
        toggleCopyActions();
        return;
    case EditorShortcut::redactedView:
        toggleRedactedPreview();
        return;
    // Handled elsewhere; it is still consumed, since handleShortcut returns true for it.
    case EditorShortcut::heldRedactedView:
        return;
    case EditorShortcut::arrowTool:
        toggleArrowTool();
        return;
    case EditorShortcut::addText:
        addText();
        return;
    case EditorShortcut::shapePicker:
        toggleShapePicker();
        return;
    case EditorShortcut::crop:
        // Crop and Adjustments toggle, so a second press closes the sidebar, except in the blur
        // case.
        toggleInspectorSelection(EditorSelection::crop());
        return;
    case EditorShortcut::adjustments:
        toggleInspectorSelection(EditorSelection::image());
        return;
    case EditorShortcut::characters:
        // Both keys open the one sticker panel, each on its own tab.
        openStickerPanel(MacStickerTab::character);
        return;
    case EditorShortcut::stickers:
        openStickerPanel(MacStickerTab::fluent);
        return;
    case EditorShortcut::loupe:
        toggleLoupe();
        return;
    case EditorShortcut::blurTool:
        selectBlurTool();
        return;
    case EditorShortcut::textRecognitionMenu:
        toggleTextRecognitionMenu();
        return;
    }
}

} // namespace glimplet
