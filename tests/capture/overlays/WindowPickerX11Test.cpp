/*
 * Drives the window picker and the capture countdown against a live X server, sending pointer and
 * key input through a separate connection. The first test shows a window from another client and
 * moves the pointer onto it until the view reports it hovered. It then clicks and checks the
 * picker's single result. Next it opens a second picker and checks that Escape yields exactly one
 * cancellation. The second test checks that the countdown sees Escape through its root-window key
 * grab without having the focus, and that the grab is gone once the countdown has answered.
 */
#include "capture/overlays/CaptureSelectionPanel.h"
#include "capture/overlays/countdown/QtCaptureCountdownController.h"
#include "capture/overlays/window/QtWindowSelectionController.h"
#include "capture/overlays/window/WindowSelectionView.h"
#include "platform/x11/X11Connection.h"
#include "support/FakeTimer.h"
#include "support/X11FakeInput.h"
#include "support/X11TestClient.h"

#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {

// Another program's window, picked by pointing at it and clicking on the real server; then Escape, sent
// while that program may hold the focus, cancels a second picker.
TEST(WindowPickerX11, PointingAndClickingPicksTheWindowAndEscapeCancels)
{
    // connect returns null when no X server can be reached, and the assertion then stops the test
    // with this message instead of failing on later calls.
    auto client = X11TestClient::connect();
    ASSERT_NE(client, nullptr) << "this test needs an X server";
    const xcb_window_t id
        = client->show(X11TestClient::Window::at(QRect(300, 200, 400, 300), Qt::darkCyan).titled("Notes"));
    // Waiting for the window to be shown matters: its root geometry and the picker's hit testing
    // both need it to be on screen.
    ASSERT_TRUE(client->waitUntilShown(id));
    ShareableWindow target;
    target.windowID = id;
    // The frame is read back from the server in root coordinates, so the point moved to below
    // lands where the window really is.
    target.frame = client->rootGeometry(id);
    X11FakeInput input(client->x11());
    // Parks the pointer at (20, 20), away from the window requested at (300, 200), so moving to
    // the window later is a real change of hover.
    input.moveTo(QPoint(20, 20));

    std::vector<WindowSelectionController::Result> results;
    // The pointer callback reports the same (20, 20) where the real pointer was parked.
    auto picker = std::make_shared<QtWindowSelectionController>(
        std::vector { target }, [] { return QPointF(20, 20); });
    picker->present([&](WindowSelectionController::Result r) { results.push_back(std::move(r)); });
    ASSERT_NE(picker->keyPanel(), nullptr);
    // The view is kept to poll its hover state, which changes only once the server delivers the
    // pointer motion.
    auto* view = qobject_cast<WindowSelectionView*>(picker->keyPanel()->contentView());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker->keyPanel()));

    const QPoint inside = target.frame.center().toPoint();
    input.moveTo(inside);
    // Waits up to 3000 ms for the motion to arrive and be hit-tested onto the target; a click
    // before that could land on no candidate.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hoveredWindowID() == id; }, 3000));
    // Press and release go to the server as two separate events.
    input.button(true);
    input.button(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 3000));
    ASSERT_TRUE(results[0].has_value());
    EXPECT_EQ(results[0]->windowID, id);
    // The first picker is dropped before the second starts, so only one picker is present for the
    // Escape below.
    picker.reset();

    results.clear();
    auto second = std::make_shared<QtWindowSelectionController>(
        std::vector { target }, [] { return QPointF(20, 20); });
    second->present([&](WindowSelectionController::Result r) { results.push_back(std::move(r)); });
    // Escape is sent only once the second picker's panel is exposed, so the key does not arrive
    // before anything listens for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second->keyPanel()));
    input.key(0xff1b); // Escape
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 3000));
    // The extra 100 ms gives a second cancellation, if one were delivered some other way, time to
    // show up, so the size check proves it is reported once.
    QTest::qWait(100);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::unexpected(CaptureError::cancelled()));
    // The client's window is destroyed here because the X server outlives the test.
    client->destroy(id);
}

// The countdown never takes the keyboard; Escape still reaches it through its grab on the root window.
TEST(WindowPickerX11, EscapeCancelsTheCountdownWithoutItHavingTheFocus)
{
    // The countdown runs on the application's own connection, while the key comes from a second
    // connection opened below.
    X11Connection* x11 = X11Connection::application();
    ASSERT_NE(x11, nullptr) << "this test needs an X server";
    auto input = X11Connection::open();
    ASSERT_NE(input, nullptr);
    // This test never advances the timer, so the countdown is ended only by the Escape.
    auto timer = std::make_shared<FakeTimer>();
    QtCaptureCountdownController countdown(*timer, [] { return QPointF(10, 10); });
    std::vector<CaptureCountdownController::Result> results;
    countdown.start(3, [&](CaptureCountdownController::Result r) { results.push_back(r); });
    // The grab must be in place right after start, or the Escape below would go unseen.
    ASSERT_TRUE(countdown.hasGlobalKeyMonitor());
    X11FakeInput(*input).key(0xff1b); // Escape
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 3000));
    EXPECT_EQ(results, std::vector { CaptureCountdownController::Result::cancelled });
    // Once the countdown has answered, its root-window key grab is released.
    EXPECT_FALSE(countdown.hasGlobalKeyMonitor());
}

} // namespace glimplet
