/*
 * Drives HotKeyManager against a real X server. A second connection stands in for another program:
 * it grabs one shortcut first, types keys through XTest, and tries the grab again after the
 * manager lets go. The manager runs on the application's own connection, so its handler is reached
 * only while the Qt event loop spins, which the timed QTRY waits provide. It checks which
 * registrations succeed, which presses reach the handler with which mode, and that unregistering
 * gives the keys back.
 */
#include "app/shell/HotKeyManager.h"

#include "platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <QTest>

#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

namespace glimplet {
namespace {

constexpr xcb_keysym_t keysymAltL = 0xffe9;
constexpr xcb_keysym_t keysymShiftL = 0xffe1;

// Types keys as another program's keyboard would, through XTest.
class Keyboard {
public:
    explicit Keyboard(X11Connection& x11)
        : m_x11(x11)
        , m_symbols(xcb_key_symbols_alloc(x11.connection()))
    {
    }
    ~Keyboard() { xcb_key_symbols_free(m_symbols); }

    // Presses every key in the order given and then releases them in reverse, as a person holds
    // modifiers around the last key. Keysyms are turned into keycodes before any event is sent.
    void press(std::initializer_list<xcb_keysym_t> keys)
    {
        std::vector<xcb_keycode_t> codes;
        for (xcb_keysym_t key : keys)
            codes.push_back(keycode(key));
        for (xcb_keycode_t code : codes)
            xcb_test_fake_input(m_x11.connection(), XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto it = codes.rbegin(); it != codes.rend(); ++it)
            xcb_test_fake_input(m_x11.connection(), XCB_KEY_RELEASE, *it, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        // Flushes the fake input and waits for the server, so the events are queued before the
        // test starts waiting for the handler.
        m_x11.sync();
    }

    // Takes the first keycode the key-symbol table gives for the keysym, or 0 when the keysym has
    // no keycode on this keyboard.
    xcb_keycode_t keycode(xcb_keysym_t key)
    {
        XcbReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(m_symbols, key));
        return codes ? codes.get()[0] : 0;
    }

private:
    X11Connection& m_x11;
    xcb_key_symbols_t* m_symbols;
};

TEST(HotKeyManagerX11, AltShiftKeysStartTheirCapturesAndAShortcutHeldElsewhereIsLeftOut)
{
    X11Connection* app = X11Connection::application();
    ASSERT_NE(app, nullptr) << "the x11 tests run on the X server";
    std::unique_ptr<X11Connection> other = X11Connection::open();
    ASSERT_NE(other, nullptr);
    Keyboard keyboard(*other);

    // Another program owns Alt+Shift+2 already.
    const xcb_keycode_t two = keyboard.keycode(0x32);
    // A checked grab on the root window with the manager's own modifier mask. A null error means
    // the other connection now owns this key combination, so the manager's later grab of it fails.
    XcbReply<xcb_generic_error_t> error(xcb_request_check(other->connection(),
        xcb_grab_key_checked(other->connection(), 1, other->root(), HotKeyManager::modifiers, two,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
    ASSERT_EQ(error, nullptr);

    HotKeyManager manager;
    std::vector<CaptureMode> pressed;
    manager.handler = [&](CaptureMode mode) { pressed.push_back(mode); };
    manager.registerHotKeys();
    ASSERT_EQ(manager.hotKeyReferences().size(), 6u);
    // Only entry 2 is absent: the grab taken just above blocks that one shortcut and leaves the
    // other five registered.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(manager.hotKeyReferences()[i].has_value(), i != 2) << "entry " << i;

    keyboard.press({ keysymAltL, keysymShiftL, 0x33 });
    QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), std::size_t(1), 3000);
    EXPECT_EQ(pressed[0], CaptureMode::fullScreen);
    keyboard.press({ keysymAltL, keysymShiftL, 0x73 });
    QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), std::size_t(2), 3000);
    EXPECT_EQ(pressed[1], CaptureMode::area);

    // The same key without Shift is no shortcut.
    keyboard.press({ keysymAltL, 0x35 });
    // Nothing should arrive, so a short fixed wait replaces a wait for a condition that never
    // comes true.
    QTest::qWait(100);
    EXPECT_EQ(pressed.size(), 2u);

    // After unregistering, the keys are free for other programs again.
    manager.unregisterAll();
    const xcb_keycode_t three = keyboard.keycode(0x33);
    // X refuses a grab already held by another client, so this grab succeeds only if unregisterAll
    // released the manager's grabs.
    XcbReply<xcb_generic_error_t> free(xcb_request_check(other->connection(),
        xcb_grab_key_checked(other->connection(), 1, other->root(), HotKeyManager::modifiers, three,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
    EXPECT_EQ(free, nullptr);
}

} // namespace
} // namespace glimplet
