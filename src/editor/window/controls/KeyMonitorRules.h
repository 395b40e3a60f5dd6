#pragma once

#include <Qt>

class QWidget;

namespace glimplet {

// When the editor's key monitors act on a key press and when they let it go on to the focused widget,
// menus and the rest of the window. Pure.
struct KeyMonitorRules {
    // The window and focus test: the monitor's window must be the active window (two absent windows count
    // as the same), and no text input may have the keyboard focus, so typing is never taken over.
    static bool windowAndFocusPass(
        const QWidget* activeWindow, const QWidget* monitorWindow, bool textFocused);

    // Whether the Delete monitor runs its action: Backspace or Delete, with no Ctrl, Alt or Meta (Shift and
    // the keypad flag do not matter), while enabled and the window and focus test passes.
    static bool deleteMonitorActs(bool enabled, int key, Qt::KeyboardModifiers modifiers, bool windowPasses);

    // A press of a modifier alone (Shift, Ctrl, Alt, Meta, AltGr, Caps Lock, Super) is no key press to the
    // monitors: it only changes the modifiers of the next one.
    static bool isModifierKey(int key);

    // Whether the shortcut monitor offers the key to its action (which then decides): while enabled and
    // the window and focus test passes, for every key and modifier combination.
    static bool shortcutMonitorOffers(bool enabled, int key, bool windowPasses);

    // Whether `focus` takes typed text: line and text edits, spin boxes, editable combo boxes and anything
    // that says so through the "glimpletTextInput" property (the canvas's inline text editor).
    static bool isTextInput(const QWidget* focus);
};

} // namespace glimplet
