/*
 * Pure key-press tests for the editor's key monitors; they keep no state. `windowAndFocusPass`
 * combines the active-window comparison with the text-focus flag that `isTextInput` gives. Its
 * result feeds either `deleteMonitorActs` or `shortcutMonitorOffers`, and the latter also drops
 * lone modifier presses through `isModifierKey`.
 */
#include "editor/window/controls/KeyMonitorRules.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

namespace glimplet {

bool KeyMonitorRules::windowAndFocusPass(
    const QWidget* activeWindow, const QWidget* monitorWindow, bool textFocused)
{
    if (activeWindow != monitorWindow)
        return false;
    // When both windows are null the test passes even if a text input is focused.
    return !(activeWindow && textFocused);
}

bool KeyMonitorRules::deleteMonitorActs(
    bool enabled, int key, Qt::KeyboardModifiers modifiers, bool windowPasses)
{
    if (!enabled)
        return false;
    if (key != Qt::Key_Backspace && key != Qt::Key_Delete)
        return false;
    // Shift and the keypad flag are outside this mask, so Shift+Delete still acts.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return windowPasses;
}

bool KeyMonitorRules::isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

bool KeyMonitorRules::shortcutMonitorOffers(bool enabled, int key, bool windowPasses)
{
    return enabled && !isModifierKey(key) && windowPasses;
}

bool KeyMonitorRules::isTextInput(const QWidget* focus)
{
    if (!focus)
        return false;
    // The property is checked first, so a custom widget can declare itself a text input.
    if (focus->property("glimpletTextInput").toBool())
        return true;
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus)
        || qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(focus);
    // A non-editable combo box takes no typing, so keys reach the monitors.
    return combo && combo->isEditable();
}

} // namespace glimplet
