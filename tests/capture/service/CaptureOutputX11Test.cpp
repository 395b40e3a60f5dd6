/*
 * Runs against a live X server: SetUp takes the application's X11 connection and a separate test
 * client, and builds an X11ScreenSource on that connection, so each test captures windows the
 * client put on screen. The first test paints known colours with client windows, captures the
 * first display, writes it with writePNG and checks the pixels and density read back from the
 * file. The second test opens windows of many kinds, lists shareable content and checks which of
 * them windowCandidates offers and in what order.
 */
#include "capture/encoding/CaptureFile.h"
#include "capture/service/WindowCandidates.h"
#include "platform/images/ImageDensity.h"
#include "platform/x11/DisplayRegistry.h"
#include "platform/x11/X11ScreenSource.h"
#include "support/QtPrinters.h"
#include "support/RunTask.h"
#include "support/X11TestClient.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

class CaptureOutputX11Test : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp stops the test before its body runs, so no test ever reaches a null
    // connection or client.
    void SetUp() override
    {
        x11 = X11Connection::application();
        ASSERT_NE(x11, nullptr) << "these tests need an X server";
        client = X11TestClient::connect();
        ASSERT_NE(client, nullptr);
        source = std::make_unique<X11ScreenSource>(*x11, X11ScreenSource::Options {});
    }

    // A window that never shows is only a non-fatal failure here, so the test goes on with the
    // returned id.
    xcb_window_t show(const X11TestClient::Window& window)
    {
        const xcb_window_t id = client->show(window);
        EXPECT_TRUE(client->waitUntilShown(id));
        return id;
    }

    X11Connection* x11 = nullptr;
    std::unique_ptr<X11TestClient> client;
    std::unique_ptr<X11ScreenSource> source;
};

TEST_F(CaptureOutputX11Test, FullScreenCaptureIsWrittenWithTheExactPixelsAndTheDensityOfItsScale)
{
    const ShareableDisplay display = DisplayRegistry::displays().front();
    // The display's size in pixels; expected is built at this size so the read-back image can be
    // compared pixel for pixel.
    const QSize size = display.pixelFrame.size();
    // Bands of known colours over the whole screen, with a few odd ones for the edges.
    QImage expected(size, QImage::Format_RGB32);
    QPainter painter(&expected);
    const int bands = 12;
    // Bands start at width*i/12 with integer division, so widths differ by at most one and the
    // last band ends exactly at the width: for width 1000, band 1 spans 83 to 166 and band 2 spans
    // 166 to 250.
    for (int i = 0; i < bands; ++i) {
        const QRect band(size.width() * i / bands, 0,
            size.width() * (i + 1) / bands - size.width() * i / bands, size.height());
        // Every channel stays in 0 to 255: at i = 11 red is 220 and green 35, and blue wraps
        // through the modulo, e.g. i = 4 gives 268 % 256 = 12.
        const QColor color(i * 20, 255 - i * 20, (i * 67) % 256);
        painter.fillRect(band, color);
        // Each painted band is also shown as a window with the same rectangle and colour, so the
        // screen should match expected.
        show(X11TestClient::Window::at(band, color).unmanaged());
    }
    // A single pixel in the bottom-right corner, painted over the last band in expected and shown
    // after all the bands.
    const QRect corner(size.width() - 1, size.height() - 1, 1, 1);
    painter.fillRect(corner, QColor(9, 8, 7));
    painter.end();
    show(X11TestClient::Window::at(corner, QColor(9, 8, 7)).unmanaged());

    const ContentFilter filter = ContentFilter::display(display);
    // Asks for an output of the content rect converted to pixels at the display's scale, which the
    // size check on the written file then confirms.
    const ScreenshotConfiguration configuration { scaledPixelLength(
                                                      filter.contentRect.width(), filter.pointPixelScale),
        scaledPixelLength(filter.contentRect.height(), filter.pointPixelScale), std::nullopt, false };
    const auto image = runTask(source->captureImage(filter, configuration));
    // The outer check is that runTask produced a result, the inner one that the capture itself
    // succeeded.
    ASSERT_TRUE(image && image->has_value());

    QTemporaryDir folder;
    // The file is written inside a temporary folder that is deleted with folder; the scale is
    // passed so the PNG records a density.
    const auto written = writePNG(**image, folder.filePath(captureFileName()), filter.pointPixelScale);
    ASSERT_TRUE(written.has_value());
    const QImage read(*written);
    ASSERT_EQ(read.size(), size);
    // Converting to expected's format makes this a comparison of pixels alone, whatever format the
    // PNG loads in.
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), expected);
    // The stored density is 72 per point times the scale, e.g. 144 at scale 2.
    EXPECT_EQ(ImageDensity::densityOfFile(*written).x, 72 * filter.pointPixelScale);
}

TEST_F(CaptureOutputX11Test, WindowCandidatesOfARealDesktop)
{
    // Passed to windowCandidates below, so windows of this test process can be told apart from the
    // client's.
    const qint64 ownProcess = QCoreApplication::applicationPid();
    // Builds an ordinary window: same colour, a title, and an owning pid and program name.
    const auto window = [](QRect geometry, QString title, qint64 pid, QByteArray program) {
        return X11TestClient::Window::at(geometry, Qt::darkCyan)
            .titled(std::move(title))
            .ownedBy(pid, std::move(program));
    };
    const xcb_window_t editor
        = show(window(QRect(100, 100, 400, 300), QStringLiteral("notes.txt"), 501, "Editor"));
    const xcb_window_t viewer
        = show(window(QRect(300, 200, 400, 300), QStringLiteral("photo.jpg"), 502, "Viewer"));
    // From here each window differs from the two ordinary ones in one way: tiny size, no title, a
    // title of spaces, dock or desktop type, near-zero opacity, iconified, or belonging to this
    // process; all of them must be left out.
    const xcb_window_t small = show(window(QRect(800, 100, 60, 30), QStringLiteral("Tiny"), 503, "Tiny"));
    const xcb_window_t untitled
        = show(X11TestClient::Window::at(QRect(900, 300, 300, 200), Qt::gray).ownedBy(504, "Blank"));
    const xcb_window_t blank = show(window(QRect(900, 600, 300, 200), QStringLiteral("   "), 505, "Spaces"));
    const xcb_window_t dock = show(window(QRect(0, 1040, 1920, 40), QStringLiteral("Panel"), 506, "Panel")
                                       .typed("_NET_WM_WINDOW_TYPE_DOCK"));
    const xcb_window_t desktop = show(window(QRect(0, 0, 1920, 1080), QStringLiteral("Desktop"), 507, "Files")
                                          .typed("_NET_WM_WINDOW_TYPE_DESKTOP"));
    const xcb_window_t faint
        = show(window(QRect(1200, 100, 300, 200), QStringLiteral("Faint"), 508, "Faint").withOpacity(0.02));
    const xcb_window_t minimised
        = show(window(QRect(1300, 500, 300, 200), QStringLiteral("Minimised"), 509, "Mini"));
    // Waiting until it is hidden makes sure the minimised window is already off screen when
    // content is listed.
    client->iconify(minimised);
    ASSERT_TRUE(client->waitUntilHidden(minimised));
    // A window of this process, whose pid is the ownProcess passed to windowCandidates.
    QWidget ours;
    ours.setWindowTitle(QStringLiteral("Glimplet"));
    ours.setGeometry(600, 600, 300, 200);
    ours.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ours));
    // Raising viewer after every other window was shown makes it topmost, which decides the
    // expected order below.
    client->raise(viewer);
    // Gives the raise 100 ms to take effect before the content is listed.
    QTest::qWait(100);

    const auto content = runTask(source->shareableContent());
    ASSERT_TRUE(content && content->has_value());
    // The listed content is narrowed by the source's on-screen window numbers and by this
    // process's pid.
    const auto candidates = windowCandidates(**content, onScreenWindowNumbers(*source), ownProcess);
    std::vector<quint32> offered;
    for (const auto& w : candidates)
        offered.push_back(w.windowID);
    // Only the two ordinary windows, the raised one first; trayer's panel and ours are never offered.
    EXPECT_EQ(offered, (std::vector<quint32> { viewer, editor }));
    // Each excluded window is checked on its own, and its id goes into the failure message.
    for (const xcb_window_t left :
        { small, untitled, blank, dock, desktop, faint, minimised, xcb_window_t(ours.winId()) })
        EXPECT_TRUE(std::find(offered.begin(), offered.end(), left) == offered.end()) << left;
}

} // namespace

} // namespace glimplet
