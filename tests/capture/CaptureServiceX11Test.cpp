#include "capture/CaptureService.h"
#include "core/AppSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/x11/X11Connection.h"
#include "support/FakeCaptureOverlays.h"
#include "support/QtPrinters.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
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
    CaptureService service(settings, folder.filePath(QStringLiteral("Captures")));
    CaptureEnvironment environment = CaptureEnvironment::system();
    auto overlays = std::make_shared<FakeCaptureOverlays>();
    environment.overlays = overlays;
    std::vector<UsageEvent> events;
    environment.recordUsage = [&](const UsageEvent& event) { events.push_back(event); };
    service.setEnvironment(environment);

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

} // namespace
} // namespace glimplet
