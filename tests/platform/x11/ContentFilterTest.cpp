/*
 * Unit tests for the geometry and filtering rules behind content capture. They cover rounding
 * points to pixels, converting between a display's points and root pixels, building display and
 * window filters, and deciding which windows a filter excludes. They also cover listing on-screen
 * windows, classifying window kinds, and mapping Qt screens to display IDs. Most tests build
 * ShareableDisplay and ShareableContent values by hand through the display helper, so they need no
 * window system. The last test reads the live screens from QGuiApplication.
 */
#include "platform/x11/ContentFilter.h"

#include "platform/x11/DisplayRegistry.h"
#include "support/QtPrinters.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace glimplet {

namespace {

// Builds a display whose point frame is its origin plus the pixel size divided by the scale:
// 2880×1800 pixels at scale 2 gives 1440×900 points. The pixel position and the point origin are
// set separately, so the two need not agree.
ShareableDisplay display(quint32 id, QRect pixels, qreal scale, QPointF origin)
{
    ShareableDisplay d;
    d.displayID = id;
    d.pixelFrame = pixels;
    d.scale = scale;
    d.frame = QRectF(origin, QSizeF(pixels.size()) / scale);
    return d;
}

TEST(ScaledPixelLengthTest, RoundsHalvesAwayFromZeroAndNeverGoesBelowOne)
{
    struct Case {
        qreal points;
        qreal scale;
        int pixels;
    };
    // Expected values: 100.25×2 = 200.5 rounds up to 201, and 2.49 rounds down to 2, while zero,
    // negative, NaN and infinite inputs all clamp to 1.
    const Case cases[] = {
        { 100.25, 2, 201 }, // 200.5
        { 50.5, 2, 101 },
        { 1440, 1, 1440 },
        { 2.5, 1, 3 },
        { 2.49, 1, 2 },
        { 0.2, 1, 1 },
        { 0, 2, 1 },
        { -5, 1, 1 },
        { std::numeric_limits<qreal>::quiet_NaN(), 1, 1 },
        { std::numeric_limits<qreal>::infinity(), 1, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaledPixelLength(c.points, c.scale), c.pixels) << c.points << " × " << c.scale;
}

TEST(ShareableDisplayTest, ConvertsBetweenItsPointsAndRootPixels)
{
    // A 2× display whose pixels start at 1920 on the root and whose points start at 1920 as well.
    const ShareableDisplay d = display(7, QRect(1920, 0, 2880, 1800), 2, QPointF(1920, 0));
    // Follows from the helper: 2880/2 by 1800/2 points, starting at the given origin.
    EXPECT_EQ(d.frame, QRectF(1920, 0, 1440, 900));
    // Points to root pixels: x = 1920 + 10×2 = 1940, y = 0 + 20×2 = 40, and the size doubles to
    // 200.5×101, with fractions kept rather than rounded.
    EXPECT_EQ(d.pixelRectOf(QRectF(10, 20, 100.25, 50.5)), QRectF(1940, 40, 200.5, 101));
    // The inverse: (1940 − 1920)/2 + 1920 = 1930 and 40/2 = 20, with the size halved.
    EXPECT_EQ(d.globalPointsOf(QRectF(1940, 40, 200, 100)), QRectF(1930, 20, 100, 50));
}

TEST(ContentFilterTest, DisplayFilterCoversTheWholeDisplayAtItsScale)
{
    const ShareableDisplay d = display(7, QRect(0, 0, 2880, 1800), 2, QPointF(0, 0));
    const ContentFilter filter = ContentFilter::display(d);
    EXPECT_EQ(filter.kind, ContentFilter::Kind::display);
    EXPECT_EQ(filter.displayID, 7u);
    EXPECT_EQ(filter.contentRect, QRectF(0, 0, 1440, 900));
    EXPECT_EQ(filter.pointPixelScale, 2);
    // A filter built from the display alone, with no programs or windows to exclude.
    EXPECT_TRUE(filter.leavesNothingOut());
}

TEST(ContentFilterTest, WindowFilterTakesTheScaleOfTheDisplayMostOfTheWindowIsOn)
{
    ShareableContent content;
    content.displays = { display(1, QRect(0, 0, 1920, 1080), 1, QPointF(0, 0)),
        display(2, QRect(1920, 0, 2880, 1800), 2, QPointF(1920, 0)) };
    content.displays[0].isMain = true;
    ShareableWindow window;
    window.windowID = 42;
    // Spanning 1800–2200: 1800–1920 lies on display 1 (120 points) and 1920–2200 on display 2 (280
    // points), so display 2 and its scale of 2 are expected.
    window.frame = QRectF(1800, 100, 400, 300); // 120 points on the first display, 280 on the second
    const ContentFilter filter = ContentFilter::window(window, content);
    EXPECT_EQ(filter.kind, ContentFilter::Kind::window);
    EXPECT_EQ(filter.windowID, 42u);
    EXPECT_EQ(filter.displayID, 2u);
    EXPECT_EQ(filter.pointPixelScale, 2);
    // The content rectangle is the window's own size in points, placed at the origin rather than
    // at its root position.
    EXPECT_EQ(filter.contentRect, QRectF(0, 0, 400, 300));

    // Off every display: the main display's scale.
    window.frame = QRectF(-5000, -5000, 100, 100);
    // No display overlaps the frame, so the display marked isMain (ID 1) is expected.
    EXPECT_EQ(ContentFilter::window(window, content).displayID, 1u);
}

TEST(ContentFilterTest, LeavesOutProgramsExceptTheExceptedWindowsAndListedWindows)
{
    const ShareableApplication files { 10, QStringLiteral("Files"), QStringLiteral("Files") };
    const ShareableApplication us { 20, QStringLiteral("Glimplet"), QStringLiteral("Glimplet") };
    const ShareableApplication editor { 30, QStringLiteral("Editor"), QStringLiteral("Editor") };
    const ShareableDisplay d = display(1, QRect(0, 0, 100, 100), 1, QPointF(0, 0));
    // Excludes the windows of files and us, but keeps window 500 as an exception; window 900 is
    // then excluded outright.
    ContentFilter filter = ContentFilter::display(d, { files, us }, { 500 });
    filter.excludedWindows = { 900 };

    struct Case {
        quint32 window;
        quint32 frame;
        std::optional<ShareableApplication> application;
        bool excluded;
    };
    // The second field is the window's frame, with 0 meaning none here. Window 101 stays because
    // its frame 500 is an exception, and window 901 goes because its frame 900 is listed, though
    // it names no program.
    const Case cases[] = {
        { 100, 0, files, true }, // the desktop with its icons
        { 500, 0, files, false }, // a titled window of the same program stays
        { 101, 500, files, false }, // matched through its frame
        { 200, 0, us, true }, { 300, 0, editor, false },
        { 900, 0, editor, true }, // listed by id whatever its program
        { 901, 900, std::nullopt, true }, { 400, 0, std::nullopt, false }, // a window that names no program
    };
    for (const Case& c : cases)
        EXPECT_EQ(filter.excludes(c.window, c.application, c.frame), c.excluded) << c.window;

    // Listing any window to exclude is enough for the filter to no longer leave nothing out.
    EXPECT_FALSE(ContentFilter::displayExcludingWindows(d, { 1 }).leavesNothingOut());
}

TEST(OnScreenWindowListTest, ListsWhatIsOnScreenFrontToBackWithoutTheDesktop)
{
    ShareableContent content;
    const auto add = [&](quint32 id, WindowKind kind, bool onScreen, qreal alpha) {
        ShareableWindow w;
        w.windowID = id;
        w.kind = kind;
        w.windowLayer = windowLayerOf(kind);
        w.isOnScreen = onScreen;
        w.alpha = alpha;
        content.windows.push_back(w);
    };
    add(1, WindowKind::tooltip, true, 1);
    add(2, WindowKind::normal, true, 0.5);
    add(3, WindowKind::normal, false, 1);
    add(4, WindowKind::desktop, true, 1);
    add(5, WindowKind::dialog, true, 1);

    // Expected from the inputs: window 3 (off screen) and window 4 (desktop) are dropped, window 2
    // keeps its alpha of 0.5, and the rest stay in insertion order, which the test treats as front
    // to back.
    const auto entries = onScreenWindowList(content);
    const std::vector<OnScreenWindowEntry> expected {
        { 1, windowLayerOf(WindowKind::tooltip), 1.0, 1 },
        { 2, 0, 0.5, 1 },
        { 5, 0, 1.0, 1 },
    };
    EXPECT_EQ(entries, expected);
}

TEST(ShareableContentTest, DesktopApplicationsOwnADesktopWindow)
{
    ShareableContent content;
    const ShareableApplication files { 10, QStringLiteral("Files"), QStringLiteral("Files") };
    const ShareableApplication editor { 20, QStringLiteral("Editor"), QStringLiteral("Editor") };
    const auto add = [&](quint32 id, WindowKind kind, std::optional<ShareableApplication> owner) {
        ShareableWindow w;
        w.windowID = id;
        w.kind = kind;
        w.owningApplication = owner;
        content.windows.push_back(w);
    };
    add(1, WindowKind::normal, files);
    add(2, WindowKind::desktop, files);
    add(3, WindowKind::normal, editor);
    add(4, WindowKind::desktop, std::nullopt);
    add(5, WindowKind::desktop, files); // a second monitor's desktop
    // files owns two desktop windows yet is listed once; the ownerless desktop window adds
    // nothing, and editor owns only a normal window.
    EXPECT_EQ(content.desktopApplications(), std::vector<ShareableApplication> { files });
}

TEST(WindowKindTest, OnlyApplicationWindowsLiveInLayerZero)
{
    for (WindowKind k : { WindowKind::normal, WindowKind::dialog, WindowKind::utility }) {
        EXPECT_EQ(windowLayerOf(k), 0);
        EXPECT_FALSE(isSystemWindowKind(k));
    }
    // The desktop sits below layer zero yet does not count as a system kind, unlike every kind in
    // the next list.
    EXPECT_LT(windowLayerOf(WindowKind::desktop), 0);
    EXPECT_FALSE(isSystemWindowKind(WindowKind::desktop));
    for (WindowKind k : { WindowKind::dock, WindowKind::toolbar, WindowKind::menu, WindowKind::splash,
             WindowKind::dropdownMenu, WindowKind::popupMenu, WindowKind::tooltip, WindowKind::notification,
             WindowKind::combo, WindowKind::dnd }) {
        EXPECT_GT(windowLayerOf(k), 0);
        EXPECT_TRUE(isSystemWindowKind(k));
    }
}

TEST(DisplayRegistryTest, WithoutXTheScreensAreTheDisplaysAndMapBothWays)
{
    const auto displays = DisplayRegistry::displays();
    const auto screens = QGuiApplication::screens();
    // One display per Qt screen, and the first one is expected to be the main display.
    ASSERT_EQ(displays.size(), size_t(screens.size()));
    ASSERT_FALSE(displays.empty());
    EXPECT_TRUE(displays.front().isMain);
    EXPECT_EQ(DisplayRegistry::mainDisplayID(), displays.front().displayID);
    for (QScreen* screen : screens) {
        const auto id = DisplayRegistry::displayID(screen);
        ASSERT_TRUE(id.has_value());
        EXPECT_NE(*id, 0u);
        // Each screen's ID maps back to the same QScreen, and to a display whose point frame
        // equals the screen's geometry.
        EXPECT_EQ(DisplayRegistry::screen(*id), screen);
        EXPECT_EQ(DisplayRegistry::display(*id)->frame, QRectF(screen->geometry()));
    }
    // An unknown ID gives no screen, and a null screen gives no ID.
    EXPECT_EQ(DisplayRegistry::screen(9999), nullptr);
    EXPECT_FALSE(DisplayRegistry::displayID(nullptr).has_value());
}

} // namespace

} // namespace glimplet
