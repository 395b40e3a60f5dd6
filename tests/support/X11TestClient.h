#pragma once

#include "platform/x11/X11Connection.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <array>
#include <chrono>
#include <memory>
#include <optional>

namespace glimplet {

// Another program on the test X server: a connection of its own whose windows the server paints in one
// colour, with the properties a test gives them. Its windows are destroyed with it.
class X11TestClient {
public:
    struct Window {
        QRect geometry;
        QColor color = Qt::gray;
        QString title;
        // _NET_WM_PID; another process's (not ours) unless a test says otherwise.
        qint64 processID = 1;
        QByteArray wmClass = "OtherProgram";
        // The _NET_WM_WINDOW_TYPE atom's name, none when empty.
        QByteArray type;
        bool overrideRedirect = false;
        std::optional<qreal> opacity;

        static Window at(QRect geometry, QColor color)
        {
            Window w;
            w.geometry = geometry;
            w.color = color;
            return w;
        }
        Window& titled(QString text)
        {
            title = std::move(text);
            return *this;
        }
        Window& ownedBy(qint64 pid, QByteArray program)
        {
            processID = pid;
            wmClass = std::move(program);
            return *this;
        }
        Window& typed(QByteArray atomName)
        {
            type = std::move(atomName);
            return *this;
        }
        // Placed by the program itself, never framed by the window manager.
        Window& unmanaged()
        {
            overrideRedirect = true;
            return *this;
        }
        Window& withOpacity(qreal value)
        {
            opacity = value;
            return *this;
        }
    };

    // Null when there is no X server.
    static std::unique_ptr<X11TestClient> connect();

    ~X11TestClient() = default;

    // Creates and maps the window; it asks the window manager for exactly this position and size.
    xcb_window_t show(const Window& window);
    void destroy(xcb_window_t window);
    void raise(xcb_window_t window);
    void iconify(xcb_window_t window);

    // Gives the root window a patterned background: a small tile repeated from the root's corner, or, as
    // wallpaper setters do, a picture of the whole screen that is also published in _XROOTPMAP_ID.
    void setDesktopPattern(bool asWallpaper);
    // Back to a plain black root without a published wallpaper.
    void resetDesktop();

    // Waits (running the Qt event loop) until the window is viewable and, when a window manager runs, framed;
    // false when that did not happen in time.
    bool waitUntilShown(xcb_window_t window, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool waitUntilHidden(xcb_window_t window, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The window's area on the root window (without the frame).
    QRect rootGeometry(xcb_window_t window);
    // A 32-bit CARDINAL property of `window` (the root window's when 0), none when it is not set.
    std::optional<uint32_t> cardinal(xcb_window_t window, const char* property);

    // Asks the window manager to show desktop `desktop` (adding desktops when there are fewer) and waits
    // until it says it does; false when that did not happen in time.
    bool switchToDesktop(uint32_t desktop, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    X11Connection& x11() { return *m_x11; }

private:
    void askWindowManager(xcb_window_t window, const char* message, std::array<uint32_t, 5> data);

    explicit X11TestClient(std::unique_ptr<X11Connection> x11)
        : m_x11(std::move(x11))
    { }

    std::unique_ptr<X11Connection> m_x11;
};

// Whether a window manager runs on the test server (openbox under scripts/test).
bool windowManagerRunning(X11Connection& x11);

// Shows the first desktop again when it goes, so a test that turned to another leaves the server as it was.
class BackToTheFirstDesktop {
public:
    explicit BackToTheFirstDesktop(X11TestClient& client)
        : m_client(client)
    { }
    ~BackToTheFirstDesktop() { m_client.switchToDesktop(0); }
    BackToTheFirstDesktop(const BackToTheFirstDesktop&) = delete;
    BackToTheFirstDesktop& operator=(const BackToTheFirstDesktop&) = delete;

private:
    X11TestClient& m_client;
};

} // namespace glimplet
