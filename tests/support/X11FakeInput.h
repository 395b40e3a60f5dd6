#pragma once

#include "platform/x11/X11Connection.h"

#include <QPoint>
#include <QTest>
#include <cstdlib>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace glimplet {

// Input as the server's own devices would send it, so it reaches whichever window the server picks.
class X11FakeInput {
public:
    explicit X11FakeInput(X11Connection& x11)
        : m_x11(x11)
    { }

    void moveTo(QPoint p) { send(XCB_MOTION_NOTIFY, 0, p); }
    void button(bool down) { send(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1); }
    void key(xcb_keysym_t keysym)
    {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_x11.connection());
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        send(XCB_KEY_PRESS, code);
        send(XCB_KEY_RELEASE, code);
    }
    // Presses at `from`, moves to `to` in two steps and lets go there.
    void drag(QPoint from, QPoint to)
    {
        moveTo(from);
        button(true);
        moveTo((from + to) / 2);
        moveTo(to);
        button(false);
    }

private:
    void send(uint8_t type, uint8_t detail, QPoint p = {})
    {
        xcb_test_fake_input(m_x11.connection(), type, detail, XCB_CURRENT_TIME, m_x11.root(), int16_t(p.x()),
            int16_t(p.y()), 0);
        xcb_flush(m_x11.connection());
        // Let the events arrive one by one, as a hand would send them.
        QTest::qWait(30);
    }

    X11Connection& m_x11;
};

} // namespace glimplet
