#pragma once

#include <Qt>
#include <optional>

namespace glimplet {

// What a key of the editor does. `heldRedactedView` is the redacted-view key repeating while held: it is
// taken (so it goes nowhere else) but does nothing.
enum class EditorShortcut {
    escape,
    zoomIn,
    zoomOut,
    zoomToFit,
    actualSize,
    copyImage,
    saveAs,
    recipes,
    copyAllText,
    selectTextFreely,
    copyMenu,
    redactedView,
    heldRedactedView,
    arrowTool,
    addText,
    shapePicker,
    crop,
    adjustments,
    characters,
    stickers,
    loupe,
    blurTool,
    textRecognitionMenu,
};

// The editor's key table. Escape, whatever the modifiers, comes first. Only Shift, Ctrl, Alt and Meta count
// as modifiers (keypad and Caps Lock make no difference), and the only combinations with shortcuts are
// none, Ctrl, Ctrl+Shift and Ctrl+Alt; any other combination, or an unlisted key, is no shortcut and goes
// on to the rest of the window. Pure.
struct EditorShortcuts {
    static std::optional<EditorShortcut> lookup(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
};

} // namespace glimplet
