#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace glimplet {

class X11Connection;

// System-wide shortcuts on X11: passive grabs of a key with modifiers on the root window, so the key
// reaches this program whatever window has the focus. Caps Lock and Num Lock must not change what a
// shortcut is, so every grab is made four times, once for each state of those two locks.
class X11HotKeys final : public QAbstractNativeEventFilter {
public:
    // One grabbed shortcut: every key code that types its key symbol, with the modifier mask.
    struct Registration {
        std::vector<xcb_keycode_t> keycodes;
        std::uint16_t modifiers = 0;
        int id = 0;
        friend bool operator==(const Registration&, const Registration&) = default;
    };

    static constexpr std::uint16_t shiftMask = XCB_MOD_MASK_SHIFT;
    static constexpr std::uint16_t altMask = XCB_MOD_MASK_1;

    // Grabs on the application's own connection (none under a platform without X: every grab fails).
    X11HotKeys();
    // Grabs on `connection`, for a program that is not a Qt application on X (tests).
    explicit X11HotKeys(X11Connection* connection);
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    // Called with the registration's id when its shortcut is pressed.
    void setPressHandler(std::function<void(int id)> handler) { m_onPress = std::move(handler); }

    // Grabs `keysym` with `modifiers`. When the server refuses any part of it (another program holds the
    // shortcut) whatever was grabbed is let go again and nothing is returned.
    std::optional<Registration> grab(xcb_keysym_t keysym, std::uint16_t modifiers, int id);
    void ungrab(const Registration& registration);

    // The id of the grabbed shortcut that a key press of `keycode` in modifier `state` is, if any.
    std::optional<int> match(xcb_keycode_t keycode, std::uint16_t state) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::vector<xcb_keycode_t> keycodesOf(xcb_keysym_t keysym) const;
    std::uint16_t numLockMask() const;

    X11Connection* m_x11 = nullptr;
    bool m_filterInstalled = false;
    std::vector<Registration> m_registrations;
    std::function<void(int)> m_onPress;
};

} // namespace glimplet
