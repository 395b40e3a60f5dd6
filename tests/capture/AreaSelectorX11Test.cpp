#include "capture/AreaSelectionView.h"
#include "capture/QtAreaSelectionController.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ScreenSource.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace glimplet {
namespace {

// Input as the server's own devices would send it, so it reaches whichever window the server picks.
class FakeInput {
public:
    explicit FakeInput(X11Connection& x11)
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

struct Selector {
    std::shared_ptr<QtAreaSelectionController> controller;
    std::vector<AreaSelectionController::Result> results;

    Selector()
    {
        controller = std::make_shared<QtAreaSelectionController>(
            std::shared_ptr<ScreenSource>(X11ScreenSource::create()), [](const UsageEvent&) {},
            QCoreApplication::applicationPid());
        controller->begin(QStringLiteral("Drag to capture an area  •  Esc to cancel"), true, true, false,
            false, [this](AreaSelectionController::Result result) { results.push_back(std::move(result)); });
    }

    // Waits until every overlay is on screen and the one under the pointer holds the keyboard.
    bool ready()
    {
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
    FakeInput input(*x11);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint origin = screen->geometry().topLeft();
    input.moveTo(origin + QPoint(200, 150));

    {
        Selector selector;
        ASSERT_TRUE(selector.ready());
        input.button(true);
        input.moveTo(origin + QPoint(300, 250));
        input.moveTo(origin + QPoint(400, 330));
        input.button(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !selector.results.empty(); }, 5000));
        ASSERT_EQ(selector.results.size(), 1u);
        ASSERT_TRUE(selector.results[0].has_value()) << selector.results[0].error().message().toStdString();
        EXPECT_EQ(selector.results[0]->sourceRect, QRectF(200, 150, 200, 180));
        EXPECT_FALSE(selector.results[0]->outputPixelSize);
        EXPECT_TRUE(selector.controller->views().empty());
    }
    {
        Selector selector;
        ASSERT_TRUE(selector.ready());
        input.key(0xff1b); // Escape
        ASSERT_TRUE(QTest::qWaitFor([&] { return !selector.results.empty(); }, 5000));
        ASSERT_FALSE(selector.results[0].has_value());
        EXPECT_EQ(selector.results[0].error(), CaptureError::cancelled());
    }
}

} // namespace
} // namespace glimplet
