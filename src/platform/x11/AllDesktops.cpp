#include "platform/x11/AllDesktops.h"

#include "platform/x11/X11Connection.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <array>

namespace glimplet {

namespace {

constexpr uint32_t kAddState = 1; // _NET_WM_STATE_ADD
constexpr uint32_t kFromApplication = 1; // source indication of a normal application

// Before the window is mapped its own properties say where it goes; the window manager reads them when
// it takes the window on.
void markUnmappedWindow(X11Connection& x11, xcb_window_t window)
{
    xcb_connection_t* c = x11.connection();
    const auto names = x11.atoms({ "_NET_WM_DESKTOP", "_NET_WM_STATE", "_NET_WM_STATE_STICKY" });
    const xcb_atom_t desktop = names[0];
    const xcb_atom_t state = names[1];
    const xcb_atom_t sticky = names[2];
    const uint32_t every = AllDesktops::kEveryDesktop;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, desktop, XCB_ATOM_CARDINAL, 32, 1, &every);
    // Qt merges its own states (above, modal …) into what the window holds when it maps it.
    XcbReply<xcb_get_property_reply_t> held(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    const auto* begin = held && held->format == 32
        ? static_cast<const xcb_atom_t*>(xcb_get_property_value(held.get()))
        : nullptr;
    const auto* end = begin ? begin + held->value_len : nullptr;
    if (!begin || std::find(begin, end, sticky) == end)
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &sticky);
}

void askWindowManager(
    X11Connection& x11, xcb_window_t window, const char* message, std::array<uint32_t, 5> data)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = x11.atom(message);
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(x11.connection(), 0, x11.root(),
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
}

// Once the window is mapped only the window manager may change those properties; it is asked instead.
// This also covers a window shown again so soon that the manager dropped the properties of its previous
// showing after they had been set anew.
void askForMappedWindow(X11Connection& x11, xcb_window_t window)
{
    askWindowManager(
        x11, window, "_NET_WM_DESKTOP", { AllDesktops::kEveryDesktop, kFromApplication, 0, 0, 0 });
    askWindowManager(x11, window, "_NET_WM_STATE",
        { kAddState, x11.atom("_NET_WM_STATE_STICKY"), 0, kFromApplication, 0 });
    xcb_flush(x11.connection());
}

// Watches one window's showing.
class Pin final : public QObject {
public:
    Pin(QWidget& window, X11Connection& x11)
        : QObject(&window)
        , m_window(&window)
        , m_x11(x11)
    {
        setObjectName(QStringLiteral("glimpletAllDesktopsPin"));
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A widget is told that it is shown just before its window is mapped.
        if (watched == m_window && event->type() == QEvent::Show && m_window->isWindow()) {
            markUnmappedWindow(m_x11, xcb_window_t(m_window->winId()));
            QTimer::singleShot(0, this, [this] { askIfShown(); });
        }
        return false;
    }

    void askIfShown()
    {
        if (m_window && m_window->isVisible() && m_window->isWindow())
            askForMappedWindow(m_x11, xcb_window_t(m_window->winId()));
    }

private:
    QPointer<QWidget> m_window;
    X11Connection& m_x11;
};

} // namespace

void AllDesktops::pin(QWidget& window)
{
    X11Connection* x11 = X11Connection::application();
    if (!x11
        || window.findChild<QObject*>(QStringLiteral("glimpletAllDesktopsPin"), Qt::FindDirectChildrenOnly))
        return;
    auto* pin = new Pin(window, *x11);
    pin->askIfShown();
}

} // namespace glimplet
