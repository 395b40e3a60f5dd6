#include "platform/x11/AllDesktops.h"
#include "platform/x11/X11Connection.h"
#include "support/X11TestClient.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

using namespace std::chrono_literals;

// A panel as the capture controls make them, and an ordinary window beside it.
struct Windows {
    QWidget pinned { nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus };
    QWidget ordinary;

    Windows()
    {
        pinned.setAttribute(Qt::WA_ShowWithoutActivating);
        pinned.setGeometry(200, 200, 120, 80);
        ordinary.setGeometry(400, 200, 120, 80);
        AllDesktops::pin(pinned);
    }
    xcb_window_t pinnedID() { return xcb_window_t(pinned.winId()); }
    xcb_window_t ordinaryID() { return xcb_window_t(ordinary.winId()); }
};

TEST(AllDesktops, aPinnedWindowStaysOnEveryDesktopEachTimeItIsShown)
{
    ASSERT_NE(X11Connection::application(), nullptr);
    auto client = X11TestClient::connect();
    ASSERT_TRUE(client);
    if (!windowManagerRunning(client->x11()))
        GTEST_SKIP() << "needs a window manager that follows EWMH (openbox under scripts/test)";
    const BackToTheFirstDesktop restore(*client);

    Windows windows;
    windows.pinned.show();
    windows.ordinary.show();
    ASSERT_TRUE(client->waitUntilShown(windows.pinnedID()));
    ASSERT_TRUE(client->waitUntilShown(windows.ordinaryID()));
    EXPECT_EQ(client->cardinal(windows.pinnedID(), "_NET_WM_DESKTOP"), AllDesktops::kEveryDesktop);
    EXPECT_NE(client->cardinal(windows.ordinaryID(), "_NET_WM_DESKTOP"), AllDesktops::kEveryDesktop);

    // On another desktop the window manager hides the ordinary window and leaves the pinned one.
    ASSERT_TRUE(client->switchToDesktop(1));
    ASSERT_TRUE(client->waitUntilHidden(windows.ordinaryID()));
    EXPECT_FALSE(client->waitUntilHidden(windows.pinnedID(), 300ms));
    EXPECT_EQ(client->cardinal(windows.pinnedID(), "_NET_WM_DESKTOP"), AllDesktops::kEveryDesktop);

    // Hidden and shown again there, as the quick shelf is between captures: the window manager forgot it
    // when it was hidden, and it is pinned anew.
    windows.pinned.hide();
    ASSERT_TRUE(client->waitUntilHidden(windows.pinnedID()));
    windows.pinned.show();
    ASSERT_TRUE(client->waitUntilShown(windows.pinnedID()));
    ASSERT_TRUE(client->switchToDesktop(0));
    ASSERT_TRUE(client->waitUntilShown(windows.ordinaryID()));
    EXPECT_FALSE(client->waitUntilHidden(windows.pinnedID(), 300ms));
    EXPECT_EQ(client->cardinal(windows.pinnedID(), "_NET_WM_DESKTOP"), AllDesktops::kEveryDesktop);
}

} // namespace

} // namespace glimplet
