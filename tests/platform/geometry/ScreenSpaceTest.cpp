#include "platform/geometry/ScreenSpace.h"

#include "platform/geometry/Flip.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace glimplet {

namespace {
// Two monitors side by side, tops aligned as X lays them out: the primary 1920×1080 on the left, a
// taller 1280×1024 one on its right.
const QRectF primary(0, 0, 1920, 1080);
const QRectF right(1920, 0, 1280, 1024);
}

TEST(Flip, RectKeepsSizeAndSwapsEdges)
{
    EXPECT_EQ(Flip::rect(QRectF(10, 20, 100, 50), 1024), QRectF(10, 954, 100, 50));
    EXPECT_EQ(Flip::rect(Flip::rect(QRectF(10, 20, 100, 50), 1024), 1024), QRectF(10, 20, 100, 50));
    EXPECT_EQ(Flip::point(QPointF(5, 0), 300), QPointF(5, 300));
    EXPECT_EQ(Flip::point(QPointF(5, 299.5), 300), QPointF(5, 0.5));
}

TEST(Flip, PointerInRectCountsTheEdgesTheDesktopCounts)
{
    const QRectF r(0, 0, 100, 50);
    struct Case {
        QPointF p;
        bool yDown;
        bool inside;
    };
    const Case cases[] = {
        { { 0, 10 }, true, true },
        { { 100, 10 }, true, false },
        { { 99.9, 10 }, true, true },
        { { 10, 0 }, true, true },
        { { 10, 50 }, true, false }, // y-down: top edge in, bottom edge out
        { { 10, 0 }, false, false },
        { { 10, 50 }, false, true }, // y-up: lower edge out, upper edge in
        { { -0.1, 10 }, false, false },
        { { 10, 25 }, false, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Flip::pointerInRect(c.p, r, c.yDown), c.inside)
            << c.p.x() << "," << c.p.y() << " yDown " << c.yDown;
}

TEST(ScreenSpace, ScreenFramesInTheYUpSpace)
{
    const ScreenSpace space(primary);
    // The primary screen sits at the origin; a taller screen to its right reaches 56 points lower.
    EXPECT_EQ(space.toYUp(primary), QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(space.toYUp(right), QRectF(1920, 56, 1280, 1024));
    EXPECT_EQ(space.toQt(QRectF(1920, 56, 1280, 1024)), right);

    // With the primary on the right of another monitor, the y-up origin follows the primary.
    const ScreenSpace shifted(QRectF(1280, 0, 1920, 1080));
    EXPECT_EQ(shifted.toYUp(QRectF(1280, 0, 1920, 1080)), QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(shifted.toYUp(QRectF(0, 0, 1280, 1024)), QRectF(-1280, 56, 1280, 1024));
    EXPECT_EQ(shifted.toQt(QPointF(-1280, 1080)), QPointF(0, 0));
}

TEST(ScreenSpace, PanelPlacedFromTheBottomLeftOfTheUsableArea)
{
    // A 32-point panel along the top: the usable area is 1048 high and starts at y-up 0.
    const ScreenSpace space(primary);
    const QRectF visible = space.toYUp(QRectF(0, 32, 1920, 1048));
    EXPECT_EQ(visible, QRectF(0, 0, 1920, 1048));
    // A 326×246 card 18 points from the left and lower edges of the usable area.
    const QRectF card(visible.x() + 18, visible.y() + 18, 326, 246);
    EXPECT_EQ(space.toQt(card), QRectF(18, 816, 326, 246));
}

TEST(ScreenSpace, DisplaySpacesAgainstGlobalSpaces)
{
    const ScreenSpace space(primary);
    // A region given in the right display's own top-left space, converted to the global y-up space, equals
    // (S.minX + A.minX, S.maxY − A.maxY, w, h) with S the display's y-up frame.
    const QRectF a(100, 200, 300, 400);
    const QRectF s = space.toYUp(right);
    const QRectF expected(s.x() + a.x(), s.y() + s.height() - (a.y() + a.height()), 300, 400);
    EXPECT_EQ(expected, QRectF(2020, 480, 300, 400));
    EXPECT_EQ(space.map(a, Space::QtDisplay, Space::YUpGlobal, right), expected);
    EXPECT_EQ(space.map(expected, Space::YUpGlobal, Space::QtDisplay, right), a);

    // A selection in a display's y-up view space, shown in the same display's top-left space.
    EXPECT_EQ(space.map(QRectF(10, 20, 100, 50), Space::YUpDisplay, Space::QtDisplay, right),
        QRectF(10, 954, 100, 50));
    EXPECT_EQ(space.map(QRectF(10, 20, 100, 50), Space::YUpDisplay, Space::QtGlobal, right),
        QRectF(1930, 954, 100, 50));
    EXPECT_EQ(space.map(QRectF(10, 20, 100, 50), Space::YUpDisplay, Space::YUpGlobal, right),
        QRectF(1930, 76, 100, 50));
    EXPECT_EQ(space.map(QPointF(0, 0), Space::YUpDisplay, Space::QtGlobal, right), QPointF(1920, 1024));
}

TEST(ScreenSpace, EveryPairOfSpacesRoundTrips)
{
    const ScreenSpace space(QRectF(1280, 100, 1920, 1080));
    const QRectF display(0, 0, 1280, 1024);
    const Space spaces[] = { Space::QtGlobal, Space::YUpGlobal, Space::QtDisplay, Space::YUpDisplay };
    const QRectF r(12.5, -40, 333, 77.25);
    for (Space from : spaces) {
        for (Space to : spaces) {
            const QRectF there = space.map(r, from, to, display);
            EXPECT_EQ(there.size(), r.size());
            EXPECT_EQ(space.map(there, to, from, display), r) << int(from) << "→" << int(to);
        }
    }
}

TEST(ScreenSpace, TheFirstFrameHoldingThePointerWins)
{
    const ScreenSpace space(primary);
    const QList<QRectF> frames { space.toYUp(primary), space.toYUp(right) };
    struct Case {
        QPointF qtPixel; // where Qt reports the pointer
        std::optional<qsizetype> frame;
    };
    const Case cases[] = {
        { { 0, 0 }, 0 }, // top-left pixel of the primary: y-up 1080, its upper edge, counts
        { { 1919, 1079 }, 0 }, // bottom-right pixel: y-up 1
        { { 1920, 0 }, 1 }, // first column of the right screen
        { { 1920, 1023 }, 1 }, // its lowest row: y-up 57, above its lower edge at 56
        { { 1920, 1024 }, std::nullopt }, // below the right screen, which is shorter
        { { -1, 10 }, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenSpace::frameHoldingPointer(space.toYUp(c.qtPixel), frames), c.frame)
            << c.qtPixel.x() << "," << c.qtPixel.y();
}

TEST(ScreenSpace, PrimaryScreenOfTheRunningApplicationSitsAtTheOrigin)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const ScreenSpace space = ScreenSpace::current();
    EXPECT_EQ(space.frame(*screen), QRectF(QPointF(0, 0), QSizeF(screen->geometry().size())));
    // The pointer's y-up location mirrors its Qt row against the primary screen's height.
    const QPointF pointer = space.pointerLocation();
    EXPECT_EQ(space.toQt(pointer), QPointF(QCursor::pos()));
    EXPECT_EQ(ScreenSpace::orderedScreens().first(), screen);
    EXPECT_NE(space.screenUnderPointer(), nullptr);
}

} // namespace glimplet
