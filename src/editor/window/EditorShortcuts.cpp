/*
 * Maps a key press to an editor shortcut in a fixed order. Escape comes first, then any key that
 * is no character is dropped, then CanvasZoom's key table is tried, then the letter tables chosen
 * by the exact modifier set. Letters are compared lower-cased, so Qt's upper-case key codes for
 * letters match.
 */
#include "editor/window/EditorShortcuts.h"

#include "editor/window/CanvasZoom.h"

#include <QChar>

namespace glimplet {

namespace {

// The key as a lower-case character, whatever the Shift and Caps Lock state; nothing for keys that are no
// character (function keys, arrows, modifiers).
std::optional<char16_t> keyCharacter(int key)
{
    // Qt gives keys that are no character, Escape included, codes from 0x01000000 up; zero or a
    // negative value is no key.
    if (key <= 0 || key >= 0x01000000)
        return std::nullopt;
    return QChar(char32_t(key)).toLower().unicode();
}

std::optional<EditorShortcut> zoomShortcut(int key, Qt::KeyboardModifiers modifiers)
{
    const std::optional<CanvasZoom::Command> command = CanvasZoom::keyCommand(key, modifiers);
    if (!command)
        return std::nullopt;
    switch (*command) {
    case CanvasZoom::Command::in:
        return EditorShortcut::zoomIn;
    case CanvasZoom::Command::out:
        return EditorShortcut::zoomOut;
    case CanvasZoom::Command::fit:
        return EditorShortcut::zoomToFit;
    case CanvasZoom::Command::actualSize:
        return EditorShortcut::actualSize;
    }
    // Reached only for a Command value outside the four cases.
    return std::nullopt;
}

} // namespace

std::optional<EditorShortcut> EditorShortcuts::lookup(
    int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    // Checked before keyCharacter, which would drop Escape's code.
    if (key == Qt::Key_Escape)
        return EditorShortcut::escape;
    const std::optional<char16_t> character = keyCharacter(key);
    if (!character)
        return std::nullopt;
    // Zoom keys win over the tables below, with whatever modifiers CanvasZoom accepts for them.
    if (const std::optional<EditorShortcut> zoom = zoomShortcut(key, modifiers))
        return zoom;

    // Only these four bits are kept, so Keypad and other flags drop out; the comparisons below
    // then need the exact set, so Ctrl+Alt+Shift+E matches none and returns nothing.
    const Qt::KeyboardModifiers set
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Example: Ctrl+Shift+C arrives as key 0x43 ('C'), becomes 'c' and gives copyAllText.
    if (set == (Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (*character) {
        case u'c':
            return EditorShortcut::copyAllText;
        case u't':
            return EditorShortcut::selectTextFreely;
        default:
            return std::nullopt;
        }
    }
    if (set == Qt::ControlModifier) {
        switch (*character) {
        case u'c':
            return EditorShortcut::copyImage;
        case u'e':
            return EditorShortcut::saveAs;
        case u'r':
            return EditorShortcut::recipes;
        default:
            return std::nullopt;
        }
    }
    if (set == (Qt::ControlModifier | Qt::AltModifier))
        return *character == u'e' ? std::optional(EditorShortcut::copyMenu) : std::nullopt;
    if (set != Qt::NoModifier)
        return std::nullopt;
    switch (*character) {
    case u'r':
        // Auto-repeat matters only for R: the first press gives redactedView, and the repeats of a
        // held R give heldRedactedView.
        return autoRepeat ? EditorShortcut::heldRedactedView : EditorShortcut::redactedView;
    case u'a':
        return EditorShortcut::arrowTool;
    case u't':
        return EditorShortcut::addText;
    case u's':
        return EditorShortcut::shapePicker;
    case u'c':
        return EditorShortcut::crop;
    case u'j':
        return EditorShortcut::adjustments;
    case u'm':
        return EditorShortcut::characters;
    case u'e':
        return EditorShortcut::stickers;
    case u'l':
        return EditorShortcut::loupe;
    case u'b':
        return EditorShortcut::blurTool;
    case u'o':
        return EditorShortcut::textRecognitionMenu;
    default:
        return std::nullopt;
    }
}

} // namespace glimplet
