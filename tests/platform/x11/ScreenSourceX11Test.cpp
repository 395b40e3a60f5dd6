/*
 * Integration tests that run X11ScreenSource and its X11ImageReader against a live X server.
 * X11TestClient shows windows of known solid colours, captureImage grabs the screen, and the
 * result is compared pixel by pixel with a picture drawn from the same rectangles. SetUp connects
 * to the server, builds a source with default options, and moves the pointer to a fixed spot.
 * TearDown destroys the tests' own widgets and the client's windows, then syncs, so the next test
 * starts on a clean screen. The tests cover exact display and region capture, reuse and release of
 * shared-memory segments, cursor drawing, capturing covered windows through Composite, leaving out
 * the tests' own windows and the desktop window, monitors added with xrandr, window-list metadata,
 * and screen access.
 */
#include "platform/x11/DisplayRegistry.h"
#include "platform/x11/ScreenAccess.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ScreenSource.h"
#include "support/QtPrinters.h"
#include "support/RunTask.h"
#include "support/X11TestClient.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xtest.h>

namespace glimplet {

namespace {

// Where a window of one colour sits, for drawing what the screen should show.
struct Patch {
    // In root pixels, which equal image pixels for a capture of the main display.
    QRect rect;
    QColor color;
};

// Patches are painted in order over a black background, so a later patch, such as the one-pixel
// speck, lands on top of the quadrant it sits in.
QImage expectedPicture(const QSize& size, const std::vector<Patch>& patches)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (const auto& p : patches)
        painter.fillRect(p.rect, p.color);
    return image;
}

// The first pixel where two images differ, for a readable failure.
std::optional<QPoint> firstDifference(const QImage& a, const QImage& b)
{
    // A size mismatch returns a point rather than nullopt, so it still counts as a difference.
    if (a.size() != b.size())
        return QPoint(-1, -1);
    // Both images are converted to 32-bit RGB so each scanline can be read as QRgb words.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            // Alpha is masked off; only the red, green and blue bytes must match.
            if ((p[column] & 0xffffff) != (q[column] & 0xffffff))
                return QPoint(column, row);
        }
    }
    return std::nullopt;
}

bool allPixels(const QImage& image, const QRect& area, QColor color)
{
    // QRect's right and bottom are inclusive, hence the <= bounds.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) != (color.rgb() & 0xffffff))
                return false;
        }
    }
    return true;
}

class ScreenSourceX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        x11 = X11Connection::application();
        ASSERT_NE(x11, nullptr) << "these tests need an X server";
        client = X11TestClient::connect();
        ASSERT_NE(client, nullptr);
        // Default options; tests that need a different configuration build their own source.
        source = std::make_unique<X11ScreenSource>(*x11, X11ScreenSource::Options {});
        // Gives the pointer a known position before each test.
        movePointer(QPoint(5, 5));
    }

    void TearDown() override
    {
        // Widgets go first, then the client with its windows. The sync flushes the destroy
        // requests, and processing events lets Qt handle what follows, so no window leaks into the
        // next test's captures.
        widgets.clear();
        client.reset();
        // x11 is null when the assertion in SetUp stopped the test.
        if (x11)
            x11->sync();
        QCoreApplication::processEvents();
    }

    ShareableDisplay mainDisplay()
    {
        // The first display is the main one, as DisplayRegistryTest expects.
        const auto displays = DisplayRegistry::displays();
        EXPECT_FALSE(displays.empty());
        return displays.front();
    }

    // runTask yields an empty optional when the task never finished. Otherwise it holds a value or
    // an error carrying a message. Both failures return a null QImage, which firstDifference
    // reports as a size mismatch instead of crashing.
    QImage capture(X11ScreenSource& from, const ContentFilter& filter, ScreenshotConfiguration configuration)
    {
        auto result = runTask(from.captureImage(filter, configuration));
        EXPECT_TRUE(result.has_value()) << "the capture did not finish";
        if (!result)
            return {};
        EXPECT_TRUE(result->has_value())
            << (result->has_value() ? "" : result->error().message.toStdString());
        return result->has_value() ? **result : QImage();
    }

    QImage captureDisplay(const ShareableDisplay& display, bool cursor = false)
    {
        // Full pixel size of the display, no region, and the cursor only when asked.
        ScreenshotConfiguration configuration { display.pixelFrame.width(), display.pixelFrame.height(),
            std::nullopt, cursor };
        return capture(*source, ContentFilter::display(display), configuration);
    }

    // Covers the whole screen with unmanaged windows of known colours.
    std::vector<Patch> paintScreen(const QRect& screen)
    {
        // Integer halves: with an odd width or height the right and bottom patches take the extra
        // pixel, because their size is the total minus w or h.
        const int w = screen.width() / 2, h = screen.height() / 2;
        // On a screen of at least 208×156 pixels, the speck at (101, 77) lies inside the red
        // top-left quadrant.
        std::vector<Patch> patches {
            { QRect(0, 0, w, h), QColor(200, 30, 40) },
            { QRect(w, 0, screen.width() - w, h), QColor(20, 160, 60) },
            { QRect(0, h, w, screen.height() - h), QColor(30, 60, 210) },
            { QRect(w, h, screen.width() - w, screen.height() - h), QColor(250, 240, 10) },
            { QRect(101, 77, 3, 2), QColor(1, 2, 3) }, // a speck to catch an off-by-one
        };
        for (const auto& p : patches)
            show(X11TestClient::Window::at(p.rect, p.color).ownedBy(1, "Paint").unmanaged());
        return patches;
    }

    xcb_window_t show(const X11TestClient::Window& window)
    {
        // Returns the ID even when the wait fails; the failure is recorded by EXPECT_TRUE.
        const xcb_window_t id = client->show(window);
        EXPECT_TRUE(client->waitUntilShown(id));
        return id;
    }

    // Fills the widget with the palette colour. It then waits for exposure, a further 100 ms and a
    // sync, so the paint has reached the server before a capture. The fixture owns the widget, and
    // the returned pointer stays valid until widgets is cleared.
    QWidget* ownWindow(const QRect& geometry, QColor color, Qt::WindowFlags flags)
    {
        auto widget = std::make_unique<QWidget>(nullptr, flags);
        widget->setAutoFillBackground(true);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, color);
        widget->setPalette(palette);
        widget->setGeometry(geometry);
        widget->setWindowTitle(QStringLiteral("Our own window"));
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        QTest::qWait(100);
        x11->sync();
        widgets.push_back(std::move(widget));
        return widgets.back().get();
    }

    void movePointer(QPoint to)
    {
        // With no source window, the pointer moves to absolute root coordinates; the sync makes
        // the move take effect before the next request.
        xcb_warp_pointer(
            x11->connection(), XCB_NONE, x11->root(), 0, 0, 0, 0, int16_t(to.x()), int16_t(to.y()));
        x11->sync();
    }

    X11Connection* x11 = nullptr;
    std::unique_ptr<X11TestClient> client;
    std::unique_ptr<X11ScreenSource> source;
    // Owns the tests' own Qt windows so TearDown can destroy them all at once.
    std::vector<std::unique_ptr<QWidget>> widgets;
};

TEST_F(ScreenSourceX11Test, DisplayImageMatchesThePaintedScreenExactly)
{
    const ShareableDisplay display = mainDisplay();
    const auto patches = paintScreen(display.pixelFrame);
    const QImage image = captureDisplay(display);
    const QImage expected = expectedPicture(display.pixelFrame.size(), patches);
    EXPECT_EQ(image.size(), display.pixelFrame.size());
    const auto difference = firstDifference(image, expected);
    // gtest evaluates the streamed message only when the assertion fails, which is the case where
    // difference holds a value, so the dereference is reached only then.
    EXPECT_FALSE(difference) << "first difference at " << difference->x() << "," << difference->y();

    // The same through the plain image request, without shared memory.
    source->reader().setSharedMemoryEnabled(false);
    EXPECT_FALSE(firstDifference(captureDisplay(display), expected));
}

TEST_F(ScreenSourceX11Test, RegionIsCroppedExactlyAndScaledToTheAskedSize)
{
    const ShareableDisplay display = mainDisplay();
    const auto patches = paintScreen(display.pixelFrame);
    const QImage expected = expectedPicture(display.pixelFrame.size(), patches);

    // The area is given in points, but the expected crop takes the same numbers as pixels, so this
    // assumes the main display's scale is 1.
    const QRectF area(90.0, 70.0, 300.0, 200.0);
    ScreenshotConfiguration configuration { 300, 200, area, false };
    const QImage crop = capture(*source, ContentFilter::display(display), configuration);
    EXPECT_FALSE(firstDifference(crop, expected.copy(area.toRect())));

    // Across the middle, where four colours meet.
    const QRect middle(display.pixelFrame.width() / 2 - 10, display.pixelFrame.height() / 2 - 5, 20, 10);
    const QImage meeting
        = capture(*source, ContentFilter::display(display), { 20, 10, QRectF(middle), false });
    EXPECT_FALSE(firstDifference(meeting, expected.copy(middle)));

    // An exact output size: the area is scaled to it.
    const QImage scaled
        = capture(*source, ContentFilter::display(display), { 640, 480, QRectF(0, 0, 400, 300), false });
    EXPECT_EQ(scaled.size(), QSize(640, 480));
    EXPECT_EQ(QColor(scaled.pixel(600, 400)), QColor(200, 30, 40));

    // Beyond the display's edge the area is black.
    const QRectF edge(display.frame.width() - 10, 0, 20, 10);
    const QImage overEdge = capture(*source, ContentFilter::display(display), { 20, 10, edge, false });
    EXPECT_EQ(QColor(overEdge.pixel(5, 5)), QColor(20, 160, 60));
    EXPECT_EQ(QColor(overEdge.pixel(15, 5)), QColor(Qt::black));
}

TEST_F(ScreenSourceX11Test, PicturesHeldNeverChangeAndAReusedSegmentCarriesNoOldPixels)
{
    X11ImageReader& reader = source->reader();
    const QRect screen = mainDisplay().pixelFrame;
    const auto cover = [&](QColor colour) {
        show(X11TestClient::Window::at(screen, colour).ownedBy(1, "Paint").unmanaged());
        x11->sync();
    };
    const auto read = [&](const QRect& area) {
        // readRoot reads root pixels straight from the reader and returns an optional image.
        auto image = reader.readRoot(area);
        EXPECT_TRUE(image.has_value());
        return image ? *image : QImage();
    };

    // Three pictures held at once, more than the reader keeps segments for: each keeps what it showed.
    const QColor colours[] = { QColor(200, 30, 40), QColor(20, 160, 60), QColor(30, 60, 210) };
    // All three images stay alive together, so the reader cannot read into any of their segments.
    std::vector<QImage> held;
    for (const QColor& colour : colours) {
        cover(colour);
        held.push_back(read(screen));
    }
    for (std::size_t i = 0; i < held.size(); ++i)
        EXPECT_TRUE(allPixels(held[i], held[i].rect(), colours[i])) << "picture " << i;
    // Releasing the images makes their segments free for the reads below.
    held.clear();

    // Pictures let go of: their segments serve the next reads, small then large then small again, and each
    // shows only the screen at its own moment.
    struct Step {
        QRect area;
        QColor colour;
    };
    const Step steps[] = {
        { QRect(0, 0, 101, 37), QColor(250, 240, 10) },
        { screen, QColor(1, 2, 3) },
        { QRect(7, 5, 300, 200), QColor(90, 90, 200) },
        { screen, QColor(10, 200, 200) },
    };
    // -1 marks that no full-screen read has happened yet; the count is recorded after the first
    // one.
    int made = -1;
    for (const Step& step : steps) {
        cover(step.colour);
        const QImage image = read(step.area);
        EXPECT_EQ(image.size(), step.area.size());
        EXPECT_TRUE(allPixels(image, image.rect(), step.colour))
            << step.area.width() << "×" << step.area.height();
        // Once a full-screen segment exists, the later full-screen step must reuse a free one
        // rather than make another.
        if (step.area == screen && made < 0)
            made = reader.segmentsMade();
    }
    EXPECT_EQ(reader.segmentsMade(), made) << "a segment large enough is read into again";
}

TEST_F(ScreenSourceX11Test, AnIdleReaderLetsGoOfFreeSegmentsButNotOfAPictureStillHeld)
{
    X11ImageReader& reader = source->reader();
    // A free segment is released after 50 ms of idleness.
    reader.setIdleRelease(std::chrono::milliseconds(50));
    const QRect screen = mainDisplay().pixelFrame;
    const auto read = [&](const QRect& area) {
        auto image = reader.readRoot(area);
        EXPECT_TRUE(image.has_value());
        return image ? *image : QImage();
    };
    show(X11TestClient::Window::at(screen, QColor(200, 30, 40)).ownedBy(1, "Paint").unmanaged());
    x11->sync();
    QImage held = read(screen);
    (void)read(QRect(0, 0, 64, 64));
    ASSERT_EQ(reader.segmentsKept(), 2);

    // Only the free segment can go, because held still uses the other.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.segmentsKept() == 1; }, 2000))
        << "the free segment goes, the held one stays";
    show(X11TestClient::Window::at(screen, QColor(20, 160, 60)).ownedBy(1, "Paint").unmanaged());
    x11->sync();
    // The screen is green now, but the held picture must still show red.
    EXPECT_TRUE(allPixels(held, held.rect(), QColor(200, 30, 40)));
    const int made = reader.segmentsMade();
    QImage next = read(screen);
    EXPECT_TRUE(allPixels(next, next.rect(), QColor(20, 160, 60)));
    // The only kept segment belongs to held, so reading the screen again must make exactly one new
    // segment.
    EXPECT_EQ(reader.segmentsMade(), made + 1) << "the held segment is not read into";

    held = QImage();
    next = QImage();
    // With both images released, every segment is free and the idle release removes them all.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader.segmentsKept() == 0; }, 2000));
}

TEST_F(ScreenSourceX11Test, PointerIsDrawnOnlyWhenAsked)
{
    const ShareableDisplay display = mainDisplay();
    paintScreen(display.pixelFrame);
    // A cursor of our own on the root window, so the pointer has a known picture wherever it is.
    const QPoint at(400, 300);
    movePointer(at);
    const QImage without = captureDisplay(display, false);
    const QImage with = captureDisplay(display, true);
    ASSERT_EQ(without.size(), with.size());
    int changed = 0;
    QRect where;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            // Whole pixels are compared, alpha included.
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ++changed;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_GT(changed, 0);
    // The bounding box of changed pixels, widened by 40 pixels, must contain the pointer position,
    // which allows for the cursor's hotspot sitting away from its picture.
    EXPECT_TRUE(where.adjusted(-40, -40, 40, 40).contains(at)) << where.x() << "," << where.y();
}

TEST_F(ScreenSourceX11Test, CoveredWindowIsCapturedWhole)
{
    if (!source->canCompose())
        GTEST_SKIP() << "the X server has no Composite extension";
    const QColor red(220, 20, 20);
    // Managed and titled, so the window manager frames it; its frame is then larger than the
    // 400×300 client area.
    const xcb_window_t covered = show(X11TestClient::Window::at(QRect(300, 200, 400, 300), red)
                                          .titled(QStringLiteral("Covered"))
                                          .ownedBy(1, "Below"));
    // Another program's window over the middle of it, and one of ours over a corner.
    const xcb_window_t cover = show(X11TestClient::Window::at(QRect(400, 250, 200, 150), QColor(10, 200, 10))
                                        .titled(QStringLiteral("Cover"))
                                        .ownedBy(1, "Above")
                                        .unmanaged());
    // Bypasses the window manager, so it is not managed and receives no frame.
    QWidget* ours = ownWindow(QRect(280, 180, 80, 80), QColor(255, 0, 255),
        Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    // The window manager raises the windows it manages when they get the focus; put the covers back on top.
    client->raise(cover);
    ours->raise();
    QTest::qWait(50);
    x11->sync();
    // The screen really shows the covers over the window.
    const QImage screen = captureDisplay(mainDisplay());
    // (500, 320) lies inside the cover and (340, 240) inside our window, and both lie inside the
    // covered window.
    EXPECT_EQ(QColor(screen.pixel(500, 320)), QColor(10, 200, 10));
    EXPECT_EQ(QColor(screen.pixel(340, 240)), QColor(255, 0, 255));

    const ShareableContent content = source->currentContent();
    const ShareableWindow* window = content.window(covered);
    ASSERT_NE(window, nullptr);
    const ContentFilter filter = ContentFilter::window(*window, content);
    EXPECT_EQ(filter.contentRect.size(), window->frame.size());
    // The frame size is truncated to whole pixels for the requested output.
    const QSize size(int(window->frame.width()), int(window->frame.height()));
    const QImage image = capture(*source, filter, { size.width(), size.height(), std::nullopt, false });
    ASSERT_EQ(image.size(), size);

    // The program's area inside the frame is all red, the covered parts included.
    const QRect clientArea = client->rootGeometry(covered).translated(-window->frame.topLeft().toPoint());
    EXPECT_EQ(clientArea.size(), QSize(400, 300));
    EXPECT_TRUE(allPixels(image, clientArea, red));
}

TEST_F(ScreenSourceX11Test, OwnWindowsAreLeftOutOfADisplayImage)
{
    const ShareableDisplay display = mainDisplay();
    const ScreenshotConfiguration whole { display.pixelFrame.width(), display.pixelFrame.height(),
        std::nullopt, false };
    show(X11TestClient::Window::at(QRect(500, 400, 500, 300), QColor(40, 90, 200))
             .titled(QStringLiteral("Other program"))
             .ownedBy(1, "Other"));
    // Resets the desktop background on every exit, including an early return from a failed ASSERT.
    const auto cleanup = qScopeGuard([&] { client->resetDesktop(); });

    // Under our window lie the other program's window and the bare desktop, whose background is a repeated
    // tile or a published wallpaper.
    for (const bool wallpaper : { false, true }) {
        SCOPED_TRACE(wallpaper ? "wallpaper" : "tiled background");
        client->setDesktopPattern(wallpaper);
        QTest::qWait(300); // panels repaint over a new background
        // Captured before our window exists; it is the picture the filtered captures must
        // reproduce.
        const QImage before = captureDisplay(display);

        QWidget* ours = ownWindow(QRect(850, 600, 300, 200), QColor(255, 0, 255),
            Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        const QImage shown = captureDisplay(display);
        // A 10-pixel margin inside our 850–1150 by 600–800 window, so only its interior is
        // checked.
        EXPECT_TRUE(allPixels(shown, QRect(860, 610, 280, 180), QColor(255, 0, 255)));

        const ShareableContent content = source->currentContent();
        // Our own program is found by matching its process ID.
        const auto own = std::find_if(content.applications.begin(), content.applications.end(),
            [](const ShareableApplication& a) { return a.processID == QCoreApplication::applicationPid(); });
        ASSERT_NE(own, content.applications.end());
        const ContentFilter filter = ContentFilter::display(display, { *own });

        // Composed without our program's windows, the image must equal the one taken before our
        // window appeared.
        const QImage composed = capture(*source, filter, whole);
        auto difference = firstDifference(composed, before);
        EXPECT_FALSE(difference) << "composed: first difference at " << difference->x() << ","
                                 << difference->y();

        // Without Composite our windows are hidden for the grab instead, and come back.
        X11ScreenSource fallback(*x11, { false, std::chrono::milliseconds(200) });
        const QImage hidden = capture(fallback, filter, whole);
        difference = firstDifference(hidden, before);
        EXPECT_FALSE(difference) << "hidden: first difference at " << difference->x() << ","
                                 << difference->y();
        // Our window must be visible again after the grab.
        EXPECT_TRUE(ours->isVisible());

        // Removes our window so the next background's "before" picture is taken without it.
        widgets.clear();
        QTest::qWait(50);
    }
}

TEST_F(ScreenSourceX11Test, TheDesktopWindowIsLeftOutWhileItsProgramsTitledWindowsStay)
{
    if (!source->canCompose())
        GTEST_SKIP() << "the X server has no Composite extension";
    const ShareableDisplay display = mainDisplay();
    const ScreenshotConfiguration whole { display.pixelFrame.width(), display.pixelFrame.height(),
        std::nullopt, false };
    const auto cleanup = qScopeGuard([&] { client->resetDesktop(); });
    client->setDesktopPattern(false);
    // The folder window and the desktop window below both belong to process 321.
    const xcb_window_t folder
        = show(X11TestClient::Window::at(QRect(400, 300, 500, 350), QColor(250, 250, 240))
                   .titled(QStringLiteral("Pictures"))
                   .ownedBy(321, "Files"));
    QTest::qWait(300);
    // Taken before the desktop window exists; the filtered capture must match it.
    const QImage before = captureDisplay(display);

    // The file manager draws the desktop with its icons in a window below everything else.
    show(X11TestClient::Window::at(display.pixelFrame, QColor(20, 120, 60))
             .titled(QStringLiteral("Desktop"))
             .ownedBy(321, "Files")
             .typed("_NET_WM_WINDOW_TYPE_DESKTOP"));
    const QImage withDesktop = captureDisplay(display);
    // (100, 600) lies outside the folder window, so it shows the desktop window's green.
    ASSERT_EQ(QColor(withDesktop.pixel(100, 600)), QColor(20, 120, 60));

    const ShareableContent content = source->currentContent();
    const auto desktopPrograms = content.desktopApplications();
    // Only process 321 owns a desktop window.
    ASSERT_EQ(desktopPrograms.size(), 1u);
    // Leaves out the program that owns the desktop window, but keeps its folder window through the
    // exception list.
    const ContentFilter filter = ContentFilter::display(display, desktopPrograms, { folder });
    const QImage image = capture(*source, filter, whole);
    const auto difference = firstDifference(image, before);
    EXPECT_FALSE(difference) << "first difference at " << difference->x() << "," << difference->y();
}

TEST_F(ScreenSourceX11Test, EachOfTwoMonitorsIsFoundAndImagedAtItsOrigin)
{
    const ShareableDisplay whole = mainDisplay();
    const int half = whole.pixelFrame.width() / 2;
    const int height = whole.pixelFrame.height();
    const auto xrandr = [](const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral("xrandr"), arguments);
        return process.waitForFinished(10000) && process.exitCode() == 0;
    };
    // Splits the root into two side-by-side monitors named left and right, each half the width.
    ASSERT_TRUE(xrandr(
        { "--setmonitor", "left", QStringLiteral("%1/254x%2/286+0+0").arg(half).arg(height), "screen" }));
    ASSERT_TRUE(xrandr(
        { "--setmonitor", "right", QStringLiteral("%1/254x%2/286+%1+0").arg(half).arg(height), "none" }));
    // Deletes both monitors and waits up to 3 s for Qt to see a single screen again, so later
    // tests find one display.
    const auto cleanup = qScopeGuard([&] {
        xrandr({ "--delmonitor", "left" });
        xrandr({ "--delmonitor", "right" });
        (void)QTest::qWaitFor([] { return QGuiApplication::screens().size() == 1; }, 3000);
    });

    const auto displays = DisplayRegistry::displays();
    ASSERT_EQ(displays.size(), 2u);
    const auto named = [&](const QString& name) {
        return *std::find_if(
            displays.begin(), displays.end(), [&](const ShareableDisplay& d) { return d.name == name; });
    };
    const ShareableDisplay left = named("left");
    const ShareableDisplay right = named("right");
    EXPECT_EQ(left.pixelFrame, QRect(0, 0, half, height));
    EXPECT_EQ(right.pixelFrame, QRect(half, 0, half, height));
    EXPECT_NE(left.displayID, right.displayID);
    // Looking the right display up by ID returns the same pixel frame as the list.
    EXPECT_EQ(DisplayRegistry::display(right.displayID)->pixelFrame, right.pixelFrame);

    // Qt learns about the monitors too, and each screen maps to its display and back.
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::screens().size() == 2; }, 5000));
    for (QScreen* screen : QGuiApplication::screens()) {
        const auto id = DisplayRegistry::displayID(screen);
        ASSERT_TRUE(id.has_value()) << screen->name().toStdString();
        EXPECT_EQ(DisplayRegistry::screen(*id), screen);
        EXPECT_EQ(DisplayRegistry::display(*id)->frame, QRectF(screen->geometry()));
    }

    show(X11TestClient::Window::at(QRect(0, 0, half, height), QColor(230, 10, 10)).unmanaged());
    show(X11TestClient::Window::at(QRect(half, 0, half, height), QColor(10, 10, 230)).unmanaged());
    // Covers the right display's first 4×4 pixels so its origin can be recognised.
    show(X11TestClient::Window::at(QRect(half, 0, 4, 4), QColor(0, 250, 0))
             .unmanaged()); // the right display's first pixels
    const QImage leftImage = captureDisplay(left);
    const QImage rightImage = captureDisplay(right);
    ASSERT_EQ(leftImage.size(), QSize(half, height));
    ASSERT_EQ(rightImage.size(), QSize(half, height));
    EXPECT_TRUE(allPixels(leftImage, leftImage.rect(), QColor(230, 10, 10)));
    EXPECT_TRUE(allPixels(rightImage, QRect(0, 0, 4, 4), QColor(0, 250, 0)));
    // Checked from (4, 4) onward, to stay clear of the green speck.
    EXPECT_TRUE(allPixels(rightImage, QRect(4, 4, half - 4, height - 4), QColor(10, 10, 230)));

    // A region is taken relative to its display's own top-left corner.
    const QImage region
        = capture(*source, ContentFilter::display(right), { 10, 10, QRectF(0, 0, 10, 10), false });
    EXPECT_TRUE(allPixels(region, QRect(0, 0, 4, 4), QColor(0, 250, 0)));
}

TEST_F(ScreenSourceX11Test, WindowListDescribesEachWindow)
{
    const qint64 ownPid = QCoreApplication::applicationPid();
    const xcb_window_t back = show(X11TestClient::Window::at(QRect(100, 100, 300, 200), Qt::darkCyan)
                                       .titled(QStringLiteral("Editor — notes.txt"))
                                       .ownedBy(4242, "Editor"));
    const xcb_window_t front = show(X11TestClient::Window::at(QRect(150, 150, 300, 200), Qt::darkRed)
                                        .titled(QStringLiteral("Front"))
                                        .ownedBy(4243, "Viewer"));
    // Raised so it is in front of the window it overlaps.
    client->raise(front);
    const xcb_window_t dock = show(X11TestClient::Window::at(QRect(0, 1000, 1920, 40), Qt::darkGray)
                                       .titled(QStringLiteral("Panel"))
                                       .ownedBy(4244, "Panel")
                                       .typed("_NET_WM_WINDOW_TYPE_DOCK"));
    const xcb_window_t desktop = show(X11TestClient::Window::at(QRect(0, 0, 1920, 1080), Qt::darkGreen)
                                          .titled(QStringLiteral("Desktop"))
                                          .ownedBy(4245, "Files")
                                          .typed("_NET_WM_WINDOW_TYPE_DESKTOP"));
    // Opacity 0.04, which the list must report as alpha below 0.05.
    const xcb_window_t faint = show(X11TestClient::Window::at(QRect(600, 100, 200, 200), Qt::white)
                                        .titled(QStringLiteral("Faint"))
                                        .ownedBy(4246, "Faint")
                                        .withOpacity(0.04));
    const xcb_window_t untitled
        = show(X11TestClient::Window::at(QRect(700, 500, 200, 200), Qt::white).ownedBy(4247, "Untitled"));
    const xcb_window_t iconified = show(X11TestClient::Window::at(QRect(900, 500, 200, 200), Qt::white)
                                            .titled(QStringLiteral("Minimised"))
                                            .ownedBy(4248, "Mini"));
    // Iconified windows must be listed as not on screen and left out of the on-screen list.
    client->iconify(iconified);
    ASSERT_TRUE(client->waitUntilHidden(iconified));
    QWidget* own = ownWindow(QRect(1200, 300, 200, 150), Qt::magenta, Qt::Window);

    const ShareableContent content = source->currentContent();
    // Falls back to a static empty window when the ID is missing, so the following field checks
    // fail instead of dereferencing null.
    const auto find = [&](xcb_window_t id) -> const ShareableWindow& {
        const ShareableWindow* w = content.window(id);
        EXPECT_NE(w, nullptr) << id;
        static const ShareableWindow none;
        return w ? *w : none;
    };
    const ShareableWindow& editor = find(back);
    EXPECT_EQ(editor.title, QStringLiteral("Editor — notes.txt"));
    ASSERT_TRUE(editor.owningApplication.has_value());
    EXPECT_EQ(editor.owningApplication->processID, 4242);
    EXPECT_EQ(editor.owningApplication->bundleIdentifier, QStringLiteral("Editor"));
    EXPECT_EQ(editor.windowLayer, 0);
    EXPECT_TRUE(editor.isOnScreen);
    EXPECT_DOUBLE_EQ(editor.alpha, 1.0);
    // The frame holds the window and the title bar the window manager put around it.
    EXPECT_TRUE(editor.frame.contains(QRectF(client->rootGeometry(back))));

    EXPECT_EQ(find(dock).kind, WindowKind::dock);
    EXPECT_NE(find(dock).windowLayer, 0);
    EXPECT_EQ(find(desktop).kind, WindowKind::desktop);
    EXPECT_LT(find(desktop).windowLayer, 0);
    EXPECT_LT(find(faint).alpha, 0.05);
    EXPECT_FALSE(find(untitled).title.has_value());
    EXPECT_FALSE(find(iconified).isOnScreen);
    const ShareableWindow& ours = find(xcb_window_t(own->winId()));
    ASSERT_TRUE(ours.owningApplication.has_value());
    EXPECT_EQ(ours.owningApplication->processID, ownPid);
    EXPECT_EQ(ours.title, QStringLiteral("Our own window"));

    // Front-most first: the raised window before the one it covers.
    const auto position = [&](xcb_window_t id) {
        return std::find_if(content.windows.begin(), content.windows.end(), [&](const ShareableWindow& w) {
            return w.windowID == id;
        }) - content.windows.begin();
    };
    EXPECT_LT(position(front), position(back));

    // The on-screen list leaves out the desktop and what is not on screen.
    const auto entries = source->onScreenWindowList();
    const auto listed = [&](xcb_window_t id) {
        return std::any_of(
            entries.begin(), entries.end(), [&](const OnScreenWindowEntry& e) { return e.number == id; });
    };
    EXPECT_TRUE(listed(back));
    // A dock is kept in the on-screen list although its layer is not zero.
    EXPECT_TRUE(listed(dock));
    EXPECT_FALSE(listed(desktop));
    EXPECT_FALSE(listed(iconified));
}

TEST_F(ScreenSourceX11Test, ScreenAccessIsGrantedOnARealServer)
{
    X11ScreenAccess access;
    // Both calls are expected to succeed when a real X server is present.
    EXPECT_TRUE(access.preflight());
    EXPECT_TRUE(access.request());
}

} // namespace

} // namespace glimplet
