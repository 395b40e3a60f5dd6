/*
 * Grabs keys on the root window so that shortcuts work whatever window has the focus, and turns
 * matching presses into registration ids. grab resolves a key symbol to every key code that types
 * it and finds which modifier bit Num Lock sits on. It then makes four checked grabs per key code,
 * one for each lock combination, and undoes all of them if any is refused. Registrations that
 * succeed are kept in a list. When nativeEventFilter sees a key press on the root window, match
 * scans that list and the press handler is called with the id it finds. The default constructor
 * installs the filter on the running application, and the destructor removes it and ungrabs what
 * is still registered.
 */
#include "platform/x11/X11HotKeys.h"

#include "platform/log/Log.h"
#include "platform/x11/X11Connection.h"

#include <QCoreApplication>

#include <xcb/xcb_keysyms.h>

namespace glimplet {

namespace {
    constexpr xcb_keysym_t keysymNumLock = 0xff7f;

    struct KeySymbolsFree {
        void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
    };
}

// The filter is installed only when there is both a connection and an application object;
// m_filterInstalled records this so that the destructor removes only a filter that was installed.
X11HotKeys::X11HotKeys()
    : X11HotKeys(X11Connection::application())
{
    if (m_x11 && QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
}

X11HotKeys::X11HotKeys(X11Connection* connection)
    : m_x11(connection)
{
}

X11HotKeys::~X11HotKeys()
{
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    // The registrations are iterated over a copy because ungrab erases each one from
    // m_registrations, which would invalidate a loop over the member itself.
    const std::vector<Registration> registrations = m_registrations;
    for (const Registration& registration : registrations)
        ungrab(registration);
}

// A fresh key symbol table is allocated on every call and freed by the unique_ptr on every return.
// A failed allocation or lookup gives an empty list, which grab treats as a key it cannot grab.
std::vector<xcb_keycode_t> X11HotKeys::keycodesOf(xcb_keysym_t keysym) const
{
    std::vector<xcb_keycode_t> keycodes;
    std::unique_ptr<xcb_key_symbols_t, KeySymbolsFree> symbols(xcb_key_symbols_alloc(m_x11->connection()));
    if (!symbols)
        return keycodes;
    XcbReply<xcb_keycode_t> found(xcb_key_symbols_get_keycode(symbols.get(), keysym));
    // The lookup's array ends at XCB_NO_SYMBOL; every code before that marker types the symbol, on
    // whatever keyboard level.
    for (const xcb_keycode_t* code = found.get(); code && *code != XCB_NO_SYMBOL; ++code)
        keycodes.push_back(*code);
    return keycodes;
}

// The modifier map holds eight rows, one per modifier from Shift to Mod5, each
// keycodes_per_modifier wide. The first row that holds a Num Lock key code gives the mask. For
// example, Num Lock in the fifth row (index 4) gives 1 << 4 = 16, which equals XCB_MOD_MASK_2.
std::uint16_t X11HotKeys::numLockMask() const
{
    const std::vector<xcb_keycode_t> numLock = keycodesOf(keysymNumLock);
    xcb_connection_t* c = m_x11->connection();
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!mapping || numLock.empty())
        return XCB_MOD_MASK_2; // where every common keyboard map puts it
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            // Zero entries are unused slots in a row, so they are skipped even if the lookup were
            // to return code 0.
            if (code != 0 && std::find(numLock.begin(), numLock.end(), code) != numLock.end())
                return std::uint16_t(1u << modifier);
        }
    }
    return XCB_MOD_MASK_2;
}

// All grab requests are sent before any is checked, so the waits for the server's answers come
// after the whole batch rather than after each request in turn.
std::optional<X11HotKeys::Registration> X11HotKeys::grab(
    xcb_keysym_t keysym, std::uint16_t modifiers, int id)
{
    if (!m_x11)
        return std::nullopt;
    Registration registration { keycodesOf(keysym), modifiers, id };
    if (registration.keycodes.empty())
        return std::nullopt;

    xcb_connection_t* c = m_x11->connection();
    const std::uint16_t numLock = numLockMask();
    // With Num Lock on Mod2 (16) and Caps Lock (2), a shortcut with Alt (8) is grabbed as 8, 10,
    // 24 and 26, so it fires whichever locks are on.
    const std::uint16_t locks[] = { 0, XCB_MOD_MASK_LOCK, numLock, std::uint16_t(XCB_MOD_MASK_LOCK | numLock) };
    std::vector<xcb_void_cookie_t> cookies;
    for (xcb_keycode_t keycode : registration.keycodes) {
        for (std::uint16_t lock : locks)
            cookies.push_back(xcb_grab_key_checked(c, 1, m_x11->root(), std::uint16_t(modifiers | lock),
                keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool refused = false;
    for (xcb_void_cookie_t cookie : cookies) {
        XcbReply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
        // Every cookie is checked even after a refusal has been seen, so that each error reply is
        // collected and none is left on the connection.
        refused = refused || error != nullptr;
    }
    if (refused) {
        // Grabs that did succeed would keep the keys from their owner; let them go.
        for (xcb_keycode_t keycode : registration.keycodes) {
            for (std::uint16_t lock : locks)
                xcb_ungrab_key(c, keycode, m_x11->root(), std::uint16_t(modifiers | lock));
        }
        // Ungrab requests are unchecked and only queued; the flush sends them to the server now
        // instead of leaving them until the next request.
        xcb_flush(c);
        qCInfo(logPlatform) << "Another program holds the shortcut with key symbol" << Qt::hex << keysym;
        return std::nullopt;
    }
    // The stored copy is what ungrab finds by equality of key codes, modifiers and id, and what
    // match scans.
    m_registrations.push_back(registration);
    return registration;
}

void X11HotKeys::ungrab(const Registration& registration)
{
    const auto it = std::find(m_registrations.begin(), m_registrations.end(), registration);
    // An unknown registration, or a reader without a connection, makes ungrab do nothing. This is
    // what lets the destructor call it for every entry.
    if (it == m_registrations.end() || !m_x11)
        return;
    m_registrations.erase(it);
    xcb_connection_t* c = m_x11->connection();
    // The Num Lock mask is looked up again here instead of being stored, and the same four lock
    // combinations are released as grab made.
    const std::uint16_t numLock = numLockMask();
    const std::uint16_t locks[] = { 0, XCB_MOD_MASK_LOCK, numLock, std::uint16_t(XCB_MOD_MASK_LOCK | numLock) };
    for (xcb_keycode_t keycode : registration.keycodes) {
        for (std::uint16_t lock : locks)
            xcb_ungrab_key(c, keycode, m_x11->root(), std::uint16_t(registration.modifiers | lock));
    }
    xcb_flush(c);
}

// An Alt press with Caps Lock on arrives with state 8|2 = 10. Masking leaves 8, which equals a
// registration made with altMask. The modifiers must match exactly, and the first registration in
// list order wins.
std::optional<int> X11HotKeys::match(xcb_keycode_t keycode, std::uint16_t state) const
{
    // Only the modifiers a shortcut is made of count; locks and mouse buttons do not.
    constexpr std::uint16_t relevant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1
        | XCB_MOD_MASK_4;
    for (const Registration& registration : m_registrations) {
        if ((state & relevant) != registration.modifiers)
            continue;
        if (std::find(registration.keycodes.begin(), registration.keycodes.end(), keycode)
            != registration.keycodes.end())
            return registration.id;
    }
    return std::nullopt;
}

bool X11HotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Only XCB events are handled; events of other native types go on to Qt untouched.
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of response_type marks events sent by another client, so masking with 0x7f
    // treats those as key presses too.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (!m_x11 || press->root != m_x11->root())
        return false;
    const std::optional<int> id = match(press->detail, press->state);
    if (!id)
        return false;
    if (m_onPress)
        m_onPress(*id);
    // Returning true consumes the press, so Qt does not also deliver it to a window.
    return true;
}

} // namespace glimplet
