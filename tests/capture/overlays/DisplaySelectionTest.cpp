/*
 * Checks the display picker in two parts: the layout that scales the real arrangement of displays
 * into a panel of tiles, and the controller whose choose coroutine shows that panel and answers
 * with a display id. Answer nests two optionals: an empty outer one means choose has not answered
 * yet, an empty inner one means it answered with no display.
 */
#include "capture/overlays/display/DisplaySelectionLayout.h"
#include "capture/overlays/display/DisplaySelectionTile.h"
#include "capture/overlays/display/DisplaySelectionView.h"
#include "capture/overlays/display/QtDisplaySelectionController.h"
#include "support/QtPrinters.h"
#include "support/RunTask.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Scaled frames are fractional, so each edge is compared within 0.01 rather than exactly.
void expectNear(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.01) << ::testing::PrintToString(actual);
    EXPECT_NEAR(actual.y(), expected.y(), 0.01) << ::testing::PrintToString(actual);
    EXPECT_NEAR(actual.width(), expected.width(), 0.01) << ::testing::PrintToString(actual);
    EXPECT_NEAR(actual.height(), expected.height(), 0.01) << ::testing::PrintToString(actual);
}

std::vector<DisplaySelectionPreview> twoDisplays()
{
    return {
        { 11, QRectF(0, 0, 1920, 1080), QImage(), 1 },
        { 22, QRectF(1920, 0, 1280, 1024), QImage(), 2 },
    };
}

using Answer = std::optional<std::optional<quint32>>;

// Awaits the choice and writes it into `answer`; the parameters live in the coroutine's own frame.
QCoro::Task<> recordChoice(
    DisplaySelectionController& controller, std::vector<DisplaySelectionPreview> previews, Answer* answer)
{
    *answer = co_await controller.choose(std::move(previews));
}

} // namespace

TEST(DisplaySelectionLayoutTest, ScalesTheRealArrangementToTheMaximumSize)
{
    // A 2560 × 1440 display with a 1920 × 1080 one to its right, on a 1512 × 900 visible frame.
    const QSizeF maximum = DisplaySelectionLayout::maximumSize(QSizeF(1512, 900));
    EXPECT_EQ(maximum, QSizeF(680, 360));
    const DisplaySelectionLayout layout({ QRectF(0, 0, 2560, 1440), QRectF(2560, 0, 1920, 1080) }, maximum);
    // The arrangement is 4480 wide and 1440 high; scaled by 680/4480 it is 218.57 high, inside the
    // 360 allowed, so the width sets the scale, and the panel then adds 32 to the width and 92 to
    // the height.
    const qreal s = 680.0 / 4480.0;
    EXPECT_NEAR(layout.size.width(), 680, 1e-9);
    EXPECT_NEAR(layout.size.height(), 218.57, 0.01);
    ASSERT_EQ(layout.frames.size(), 2u);
    expectNear(layout.frames[0], QRectF(0, 0, 2560 * s, 1440 * s));
    expectNear(layout.frames[1], QRectF(2560 * s, 0, 1920 * s, 1080 * s));
    EXPECT_NEAR(layout.panelSize().width(), 712, 1e-9);
    EXPECT_NEAR(layout.panelSize().height(), 310.57, 0.01);
    // Tiles keep a 5-point gap on every side.
    expectNear(layout.tileFrame(0), layout.frames[0].adjusted(5, 5, -5, -5));

    // Displays above and left of the main one: the arrangement starts at the union's corner, and a small
    // arrangement is enlarged.
    const DisplaySelectionLayout offset(
        { QRectF(0, 0, 100, 50), QRectF(-100, -50, 100, 50) }, QSizeF(400, 400));
    // The union runs from (-100, -50) to (100, 50), 200 by 100, and doubles to fit 400 by 400; the
    // main display's origin lies 100, 50 into the union and lands at 200, 100.
    EXPECT_EQ(offset.size, QSizeF(400, 200));
    EXPECT_EQ(offset.frames, (std::vector<QRectF> { QRectF(200, 100, 200, 100), QRectF(0, 0, 200, 100) }));
}

TEST(DisplaySelectionLayoutTest, OverlappingDisplaysAreShownSideBySideInOrder)
{
    // Mirrored: the second lies inside the first.
    const DisplaySelectionLayout layout(
        { QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1280, 720), QRectF(1920, 0, 800, 600) }, QSizeF(400, 400));
    // Side by side the widths add up to 4000, so the scale is 400/4000; even the third display,
    // which overlaps neither, leaves its real x of 1920 and follows the second at 3200, and the
    // height is that of the tallest, 1080 scaled to 108.
    const qreal s = 400.0 / 4000.0;
    ASSERT_EQ(layout.frames.size(), 3u);
    expectNear(layout.frames[0], QRectF(0, 0, 1920 * s, 1080 * s));
    expectNear(layout.frames[1], QRectF(1920 * s, 0, 1280 * s, 720 * s));
    expectNear(layout.frames[2], QRectF(3200 * s, 0, 800 * s, 600 * s));
    EXPECT_NEAR(layout.size.height(), 108, 1e-9);
}

TEST(DisplaySelectionLayoutTest, DegenerateInputsGiveSafeSizes)
{
    // No displays give the default layout, and a display of zero width yields no frame.
    EXPECT_EQ(DisplaySelectionLayout({}, QSizeF(680, 360)), DisplaySelectionLayout());
    EXPECT_EQ(DisplaySelectionLayout({ QRectF(0, 0, 0, 100) }, QSizeF(680, 360)).frames.size(), 0u);
    // A tiny visible frame still leaves a positive maximum and a panel 280 points wide.
    const QSizeF maximum = DisplaySelectionLayout::maximumSize(QSizeF(60, 100));
    EXPECT_EQ(maximum, QSizeF(1, 1));
    const DisplaySelectionLayout tiny({ QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1920, 1080) }, maximum);
    EXPECT_EQ(tiny.panelSize().width(), 280);
    // The scaled frame is far smaller than the 5-point gap on each side, yet the tile keeps a 1 by
    // 1 size.
    EXPECT_EQ(tiny.tileFrame(0).size(), QSizeF(1, 1));
}

TEST(QtDisplaySelectionControllerTest, FewerThanTwoDisplaysAnswerAtOnceWithoutAPanel)
{
    QtDisplaySelectionController controller([] { return QPointF(); });
    // Empty input answers with no display and a single display answers with its own id; neither
    // shows a panel.
    EXPECT_EQ(runTask(controller.choose({})), Answer(std::optional<quint32>()));
    EXPECT_EQ(runTask(controller.choose({ twoDisplays()[1] })), Answer(22u));
    EXPECT_EQ(controller.panel(), nullptr);
}

TEST(QtDisplaySelectionControllerTest, ATileClickChoosesItsDisplayAndEscapeCancels)
{
    for (const bool escape : { false, true }) {
        auto controller = std::make_unique<QtDisplaySelectionController>(
            [] { return QGuiApplication::primaryScreen()->geometry().center(); });
        Answer answer;
        // The returned task is held until the end of the pass while recordChoice waits in choose
        // for the panel's answer.
        auto task = recordChoice(*controller, twoDisplays(), &answer);
        QPointer panel = controller->panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // With the point at the primary screen's centre, the panel sits centred on that screen's
        // available area, within one pixel.
        EXPECT_LE(std::abs(panel->geometry().center().x() - available.center().x()), 1);
        ASSERT_EQ(panel->tiles().size(), 2u);
        EXPECT_EQ(panel->tiles()[1]->accessibleName(), QStringLiteral("Capture screen 2"));

        if (escape)
            QTest::keyClick(panel, Qt::Key_Escape);
        else
            QTest::mouseClick(panel->tiles()[1], Qt::LeftButton, {}, panel->tiles()[1]->rect().center());
        // The click or key has already delivered the answer when it returns, with no wait for the
        // event loop.
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, escape ? std::nullopt : std::optional<quint32>(22));
        EXPECT_TRUE(!panel || !panel->isVisible());
        EXPECT_FALSE(controller->isChoosing());
    }
}

TEST(QtDisplaySelectionControllerTest, TheServiceCancelClosesThePanelWithNoDisplay)
{
    QtDisplaySelectionController controller([] { return QPointF(); });
    Answer answer;
    auto task = recordChoice(controller, twoDisplays(), &answer);
    QPointer panel = controller.panel();
    // A finish from the service answers with no display and closes the panel.
    controller.finish(std::nullopt);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::nullopt);
    EXPECT_TRUE(!panel || !panel->isVisible());
    controller.finish(11); // nothing waits any more
    EXPECT_EQ(*answer, std::nullopt);
}

} // namespace glimplet
