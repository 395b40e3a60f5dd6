/*
 * Runs the real area-selection overlays under an X server and feeds them pointer and key events
 * through the server. The Selector starts a selection when it is built and collects every result
 * the controller reports. ready waits until every overlay is exposed and one holds the keyboard;
 * only then is input sent. The test checks a drag's rectangle and that the overlays close, then
 * checks that Escape gives a cancelled error.
 */
#include "capture/overlays/area/AreaSelectionView.h"
#include "capture/overlays/area/QtAreaSelectionController.h"
#include "platform/x11/X11Connection.h"
#include "support/LiveCaptureEnvironment.h"
#include "support/X11FakeInput.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

struct Selector {
    LiveCaptureEnvironment live;
    std::shared_ptr<QtAreaSelectionController> controller;
    std::vector<AreaSelectionController::Result> results;

    Selector()
    {
        // The usage recorder ignores every event. The results callback captures this, so the
        // Selector must not move while the selection runs.
        controller = std::make_shared<QtAreaSelectionController>(
            *live.screens, [](const UsageEvent&) {}, live.alerts, QCoreApplication::applicationPid());
        controller->begin(QStringLiteral("Drag to capture an area  •  Esc to cancel"), true, true, false,
            false, [this](AreaSelectionController::Result result) { results.push_back(std::move(result)); });
    }

    // Waits until every overlay is on screen and the one under the pointer holds the keyboard.
    bool ready()
    {
        // Polls for up to 10 seconds and returns false if the overlays never settle.
        return QTest::qWaitFor(
            [&] {
                const auto views = controller->views();
                return !views.empty() && std::all_of(views.begin(), views.end(), [](AreaSelectionView* v) {
                    return v->isVisible() && v->windowHandle() && v->windowHandle()->isExposed();
                }) && std::any_of(views.begin(), views.end(), [](AreaSelectionView* v) {
                    return v->holdsKeyboard();
                });
            },
            10000);
    }
};

// The overlays above everything take a real drag and real keys: the area comes back in the display's
// top-left space, and Escape from the keyboard cancels.
TEST(AreaSelectorX11, ADragWithTheServersPointerSelectsAndEscapeCancels)
{
    X11Connection* x11 = X11Connection::application();
    ASSERT_NE(x11, nullptr) << "this test needs an X server";
    X11FakeInput input(*x11);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen->geometry().topLeft();
    // The pointer is placed before the overlays appear, so the overlay under it takes the
    // keyboard.
    input.moveTo(origin + QPoint(200, 150));

    {
        Selector selector;
        ASSERT_TRUE(selector.ready());
        // Pressing at offset (200, 150) and releasing at (400, 330) gives 200 × 180 counted from
        // the screen's top-left.
        input.button(true);
        input.moveTo(origin + QPoint(300, 250));
        input.moveTo(origin + QPoint(400, 330));
        input.button(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !selector.results.empty(); }, 5000));
        ASSERT_EQ(selector.results.size(), 1u);
        // A failed result prints its error message.
        ASSERT_TRUE(selector.results[0].has_value()) << selector.results[0].error().message().toStdString();
        EXPECT_EQ(selector.results[0]->sourceRect, QRectF(200, 150, 200, 180));
        // No pixel size comes back, as in the model's plain drag outside precision.
        EXPECT_FALSE(selector.results[0]->outputPixelSize);
        // The controller removes its overlays once it has reported.
        EXPECT_TRUE(selector.controller->views().empty());
    }
    {
        Selector selector;
        ASSERT_TRUE(selector.ready());
        input.key(0xff1b); // Escape
        ASSERT_TRUE(QTest::qWaitFor([&] { return !selector.results.empty(); }, 5000));
        ASSERT_FALSE(selector.results[0].has_value());
        // Escape ends the selection with the cancelled error rather than an area.
        EXPECT_EQ(selector.results[0].error(), CaptureError::cancelled());
    }
}

} // namespace
} // namespace glimplet
