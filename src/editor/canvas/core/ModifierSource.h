#pragma once

#include <Qt>

namespace glimplet {

// The keyboard modifiers held right now, as the platform reports them (not as a mouse event carried them):
// Alt-drag duplicates by the Alt state at the moment a drag starts. Tests pass a fake.
class ModifierSource {
public:
    virtual ~ModifierSource() = default;
    virtual Qt::KeyboardModifiers modifiers() const = 0;

    bool altHeld() const { return modifiers().testFlag(Qt::AltModifier); }
};

// The application's live modifier state. Many X11 window managers take Alt+drag for moving windows, so
// there an Alt-drag may never reach the canvas; the duplicate then needs the window manager's key changed.
class SystemModifierSource final : public ModifierSource {
public:
    Qt::KeyboardModifiers modifiers() const override;
};

} // namespace glimplet
