#include "capture/overlays/countdown/CountdownOverlayView.h"
#include "capture/overlays/countdown/QtCaptureCountdownController.h"
#include "platform/x11/X11Connection.h"
#include "support/FakeTimer.h"
#include "support/X11TestClient.h"

#include <gtest/gtest.h>

namespace glimplet {

namespace {

using namespace std::chrono_literals;

// The child of the root window that holds `window` (its frame when a window manager framed it).
xcb_window_t topLevel(X11Connection& x11, xcb_window_t window)
{
    xcb_connection_t* c = x11.connection();
    for (;;) {
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree || tree->parent == x11.root() || tree->parent == XCB_WINDOW_NONE)
            return window;
        window = tree->parent;
    }
}

// Position of `window` among the root's children, bottom first; -1 when it is not one.
int stackingIndex(X11Connection& x11, xcb_window_t window)
{
    xcb_connection_t* c = x11.connection();
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, x11.root()), nullptr));
    if (!tree)
        return -1;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    for (int i = 0; i < count; ++i) {
        if (children[i] == window)
            return i;
    }
    return -1;
}

} // namespace

// The user starts a timed capture and turns to another desktop to set up what is to be captured: the
// countdown goes along and stays in front of that desktop's windows, as the capture panels do.
TEST(CountdownOverlayX11, theCountdownStaysInFrontOnTheDesktopTheUserTurnsTo)
{
    ASSERT_NE(X11Connection::application(), nullptr) << "this test needs an X server";
    auto client = X11TestClient::connect();
    ASSERT_TRUE(client);
    if (!windowManagerRunning(client->x11()))
        GTEST_SKIP() << "needs a window manager with virtual desktops (openbox under scripts/test)";
    const BackToTheFirstDesktop restore(*client);

    auto timer = std::make_shared<FakeTimer>();
    QtCaptureCountdownController countdown(*timer, [] { return QPointF(400, 400); });
    std::vector<CaptureCountdownController::Result> results;
    countdown.start(3, [&](CaptureCountdownController::Result r) { results.push_back(r); });
    ASSERT_NE(countdown.overlay(), nullptr);
    const auto overlay = xcb_window_t(countdown.overlay()->winId());
    ASSERT_TRUE(client->waitUntilShown(overlay));

    ASSERT_TRUE(client->switchToDesktop(1));
    const xcb_window_t editor
        = client->show(X11TestClient::Window::at(QRect(300, 300, 500, 400), Qt::darkCyan).titled("Editor"));
    ASSERT_TRUE(client->waitUntilShown(editor));
    client->raise(editor);

    EXPECT_FALSE(client->waitUntilHidden(overlay, 300ms)) << "the window manager left the countdown behind";
    const int countdownPlace = stackingIndex(client->x11(), topLevel(client->x11(), overlay));
    const int editorPlace = stackingIndex(client->x11(), topLevel(client->x11(), editor));
    ASSERT_GE(editorPlace, 0);
    EXPECT_GT(countdownPlace, editorPlace) << "the countdown is behind the other desktop's window";
    EXPECT_TRUE(results.empty());
    client->destroy(editor);
}

} // namespace glimplet
