#include "capture/overlays/QtCaptureOverlayFactory.h"
#include "capture/overlays/area/AreaSelectionView.h"
#include "capture/overlays/display/DisplaySelectionTile.h"
#include "capture/overlays/display/DisplaySelectionView.h"
#include "capture/service/CaptureService.h"
#include "core/AppSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/x11/DisplayRegistry.h"
#include "platform/x11/X11Connection.h"
#include "support/FakeCaptureOverlays.h"
#include "support/LiveCaptureEnvironment.h"
#include "support/QtPrinters.h"
#include "support/X11FakeInput.h"
#include "support/X11SlowPainter.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// One pixel of the root window as the server has it now.
QColor rootPixel(X11Connection& x11, QPoint at)
{
    XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(x11.connection(),
        xcb_get_image(x11.connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, x11.root(), int16_t(at.x()),
            int16_t(at.y()), 1, 1, ~0u),
        nullptr));
    if (!reply || xcb_get_image_data_length(reply.get()) < 4)
        return {};
    const uint8_t* p = xcb_get_image_data(reply.get());
    return QColor(p[2], p[1], p[0]);
}

// The whole road on the real X server: request, screen access, folder, display, picture, PNG on disk. A
// window of our own stands for the screen's content: display captures keep the program's own windows.
TEST(CaptureServiceX11, FullScreenCaptureWritesTheScreenIntoTheCapturesFolder)
{
    X11Connection* x11 = X11Connection::application();
    ASSERT_NE(x11, nullptr) << "this test needs an X server";
    // The pointer is drawn into full-screen captures: keep it away from the window.
    xcb_warp_pointer(x11->connection(), XCB_NONE, x11->root(), 0, 0, 0, 0, 5, 5);
    const QColor color(23, 140, 201);
    QWidget window(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    QPalette palette;
    palette.setColor(QPalette::Window, color);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(300, 200, 320, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rootPixel(*x11, QPoint(460, 320)) == color; }, 5000));

    QTemporaryDir folder;
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    LiveCaptureEnvironment live;
    ASSERT_TRUE(live.hasScreens());
    auto overlays = std::make_shared<FakeCaptureOverlays>();
    CaptureService service(
        settings, live.environment(), *overlays, folder.filePath(QStringLiteral("Captures")));
    const QList<UsageEvent>& events = live.usage.events;

    std::vector<CaptureResult> results;
    service.capture(
        CaptureMode::fullScreen, [&](CaptureResult result) { results.push_back(std::move(result)); });
    // With more than one monitor set up, the picker asks; take the first display, where the window is.
    (void)QTest::qWaitFor([&] { return !results.empty() || !overlays->displaySelectors.empty(); }, 10000);
    if (results.empty() && !overlays->displaySelectors.empty())
        overlays->displaySelectors.back()->pick(overlays->displaySelectors.back()->previews.front().id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 10000));
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].has_value()) << results[0].error().message().toStdString();

    const QFileInfo file(results[0]->toLocalFile());
    EXPECT_EQ(file.absolutePath(), folder.filePath(QStringLiteral("Captures")));
    EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("Screenshot ")));
    const QImage image(file.filePath());
    ASSERT_FALSE(image.isNull());
    ASSERT_GE(image.width(), 640);
    for (const QPoint p : { QPoint(300, 200), QPoint(619, 439), QPoint(460, 320) })
        EXPECT_EQ(image.pixelColor(p), color) << p.x() << "," << p.y();
    for (const QPoint p : { QPoint(299, 320), QPoint(620, 320), QPoint(460, 199), QPoint(460, 440) })
        EXPECT_EQ(image.pixelColor(p), rootPixel(*x11, p)) << p.x() << "," << p.y();
    EXPECT_EQ(events.size(), 2u);
}

// Whether the area selector covers the screen and the overlay under the pointer holds the keyboard.
bool areaSelectorReady()
{
    std::vector<AreaSelectionView*> views;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* view = qobject_cast<AreaSelectionView*>(widget); view && view->isVisible())
            views.push_back(view);
    }
    return !views.empty() && std::all_of(views.begin(), views.end(), [](AreaSelectionView* v) {
        return v->windowHandle() && v->windowHandle()->isExposed();
    }) && std::any_of(views.begin(), views.end(), [](AreaSelectionView* v) { return v->holdsKeyboard(); });
}

// The share of pixels of `image` that have `color`.
double shareOf(const QImage& image, QColor color)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 matching = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        matching += std::count(line, line + rgb.width(), color.rgb());
    }
    return rgb.isNull() ? 0 : double(matching) / (double(rgb.width()) * rgb.height());
}

// A capture service with the overlays the application shows, in a captures folder of its own.
struct LiveCaptureService {
    // Starts a capture of `mode`; its answers go to `results`.
    void capture(CaptureMode mode)
    {
        results.clear();
        service.capture(mode, [this](CaptureResult result) { results.push_back(std::move(result)); });
    }
    // The picture written for the one answer, once it came.
    QImage picture()
    {
        if (!QTest::qWaitFor([&] { return !results.empty(); }, 10000) || results.size() != 1 || !results[0])
            return {};
        return QImage(results[0]->toLocalFile());
    }

    QTemporaryDir folder;
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    LiveCaptureEnvironment live;
    QtCaptureOverlayFactory overlays { live.environment() };
    CaptureService service { settings, live.environment(), overlays,
        folder.filePath(QStringLiteral("Captures")) };
    std::vector<CaptureResult> results;
};

// Captures that uncover a slow painter's window, counted until `wanted` of them were taken while the painter
// kept up with its events, and how many of those missed its paint. `open` shows the overlay, `uncover` ends
// it so that the picture is taken. On a machine too busy to run the painter for longer than the pause after
// an overlay, a picture proves nothing either way, and another one is taken.
struct PaintCount {
    int taken = 0;
    int missed = 0;
};
PaintCount picturesMissingThePaint(LiveCaptureService& live, X11SlowPainter& slow, QColor painted, int wanted,
    const std::function<void()>& open, const std::function<void()>& uncover)
{
    PaintCount count;
    for (int tries = 0; count.taken < wanted && tries < 4 * wanted; ++tries) {
        open();
        slow.takeLongestStall();
        uncover();
        const QImage image = live.picture();
        if (image.isNull()) {
            ADD_FAILURE() << "no picture was written";
            break;
        }
        if (slow.takeLongestStall() > std::chrono::milliseconds(50))
            continue;
        ++count.taken;
        // The pointer may be drawn into the picture; everything else is the program's paint.
        if (shareOf(image, painted) < 0.97)
            ++count.missed;
    }
    return count;
}

// An area dragged over a program that takes 80 ms to repaint after an expose: the selector's overlay
// covered it, and the picture must wait until the program has painted again rather than show the blank
// background the server puts there the moment the overlay goes.
TEST(CaptureServiceX11, AreaCapturesOverASlowlyPaintingWindowShowWhatItPainted)
{
    X11Connection* x11 = X11Connection::application();
    ASSERT_NE(x11, nullptr) << "this test needs an X server";
    const QColor painted(214, 96, 31);
    const QRect area(400, 300, 560, 360);
    auto slow = X11SlowPainter::show(area, Qt::white, painted, std::chrono::milliseconds(80));
    ASSERT_NE(slow, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rootPixel(*x11, area.center()) == painted; }, 5000));

    LiveCaptureService live;
    X11FakeInput input(*x11);
    const QPoint from = area.topLeft() + QPoint(40, 30);
    const QPoint to = area.bottomRight() - QPoint(40, 30);
    const PaintCount count = picturesMissingThePaint(
        live, *slow, painted, 5,
        [&] {
            input.moveTo(from);
            live.capture(CaptureMode::area);
            ASSERT_TRUE(QTest::qWaitFor(areaSelectorReady, 10000));
        },
        [&] { input.drag(from, to); });
    EXPECT_EQ(count.taken, 5) << "the machine was too busy to run the painter";
    EXPECT_EQ(count.missed, 0) << count.missed << " of " << count.taken
                               << " captures missed the program's paint";
    EXPECT_EQ(live.picture().size(), QSize(to.x() - from.x(), to.y() - from.y()));
}

// The display picker is a window the window manager frames; the picture of the chosen display waits until
// picker and frame are gone and the slow program below has painted the hole they leave.
TEST(CaptureServiceX11, AFullScreenCaptureChosenInThePickerShowsTheSlowWindowItCovered)
{
    X11Connection* x11 = X11Connection::application();
    ASSERT_NE(x11, nullptr) << "this test needs an X server";
    const QSize screen(x11->screen()->width_in_pixels, x11->screen()->height_in_pixels);
    const int half = screen.width() / 2;
    const auto xrandr = [](const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral("xrandr"), arguments);
        return process.waitForFinished(10000) && process.exitCode() == 0;
    };
    ASSERT_TRUE(xrandr({ "--setmonitor", "left",
        QStringLiteral("%1/254x%2/286+0+0").arg(half).arg(screen.height()), "screen" }));
    ASSERT_TRUE(xrandr({ "--setmonitor", "right",
        QStringLiteral("%1/254x%2/286+%1+0").arg(half).arg(screen.height()), "none" }));
    const auto cleanup = qScopeGuard([&] {
        xrandr({ "--delmonitor", "left" });
        xrandr({ "--delmonitor", "right" });
        (void)QTest::qWaitFor([] { return QGuiApplication::screens().size() == 1; }, 3000);
    });
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::screens().size() == 2; }, 5000));
    const auto displays = DisplayRegistry::displays();
    const auto left = std::find_if(
        displays.begin(), displays.end(), [](const ShareableDisplay& d) { return d.name == "left"; });
    ASSERT_NE(left, displays.end());

    const QColor painted(40, 150, 90);
    auto slow = X11SlowPainter::show(left->pixelFrame, Qt::white, painted, std::chrono::milliseconds(80));
    ASSERT_NE(slow, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rootPixel(*x11, left->pixelFrame.center()) == painted; }, 5000));

    LiveCaptureService live;
    X11FakeInput input(*x11);
    DisplaySelectionTile* tile = nullptr;
    const auto tileShown = [&] {
        tile = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* picker = qobject_cast<DisplaySelectionView*>(widget);
            if (!picker || !picker->isVisible() || !picker->windowHandle()->isExposed())
                continue;
            for (DisplaySelectionTile* candidate : picker->tiles()) {
                if (candidate->preview().id == left->displayID)
                    tile = candidate;
            }
        }
        return tile != nullptr;
    };
    const PaintCount count = picturesMissingThePaint(
        live, *slow, painted, 3,
        [&] {
            input.moveTo(QPoint(10, 10)); // the picker opens on the display under the pointer
            live.capture(CaptureMode::fullScreen);
            ASSERT_TRUE(QTest::qWaitFor(tileShown, 10000));
            QTest::qWait(200); // the window manager places and draws its frame
        },
        [&] {
            input.moveTo(tile->mapToGlobal(tile->rect().center()));
            input.button(true);
            input.button(false);
        });
    EXPECT_EQ(count.taken, 3) << "the machine was too busy to run the painter";
    EXPECT_EQ(count.missed, 0) << count.missed << " of " << count.taken
                               << " captures missed the program's paint";
    EXPECT_EQ(live.picture().size(), left->pixelFrame.size());
}

} // namespace
} // namespace glimplet
