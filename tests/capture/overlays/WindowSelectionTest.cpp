/*
 * Tests the window picker's view and its Qt controller. The view tests cover several behaviours:
 * mapping candidate windows into one display's coordinates and sizing the centred title badge.
 * They also cover hover and click hit testing that prefers the front-most candidate, and the
 * dimmed rendering with the hovered window cut out. The controller tests place windows relative to
 * the primary screen. They pass a pointer callback that decides which overlay takes the keyboard.
 * They check three things: a pick or cancel is reported once, the overlays and key monitor go with
 * it, and the controller may be destroyed from inside its own completion.
 */
#include "capture/overlays/CaptureSelectionPanel.h"
#include "capture/overlays/window/QtWindowSelectionController.h"
#include "capture/overlays/window/WindowSelectionView.h"
#include "support/QtPrinters.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Builds an on-screen window with only the fields the view reads; the title comes from the id, so
// id 7 gives "Window 7".
ShareableWindow framedWindow(quint32 id, QRectF frame)
{
    ShareableWindow w;
    w.windowID = id;
    w.title = QStringLiteral("Window %1").arg(id);
    w.frame = frame;
    w.isOnScreen = true;
    return w;
}

// Reduces candidates to their ids so a whole ordering compares in one EXPECT_EQ.
std::vector<quint32> candidateIDs(const std::vector<WindowSelectionView::Candidate>& candidates)
{
    std::vector<quint32> result;
    for (const auto& c : candidates)
        result.push_back(c.window.windowID);
    return result;
}

} // namespace

TEST(WindowSelectionViewTest, CandidatesAreTheWindowsOnADisplayInItsOwnSpaceFrontMostFirst)
{
    // Two displays side by side; window 2 spans both, window 3 lies on the right one only.
    const QRectF left(0, 0, 1920, 1080);
    // The right display starts at x 1920, so its candidates' frames are shifted left by that
    // amount.
    const QRectF right(1920, 0, 1280, 1024);
    const std::vector<ShareableWindow> windows {
        framedWindow(1, QRectF(100, 50, 400, 300)),
        framedWindow(2, QRectF(1800, 200, 300, 200)),
        framedWindow(3, QRectF(2000, 100, 200, 100)),
    };

    // Window 3 starts at x 2000, past the left display's edge at 1920, so it is left out. Window 2
    // spans 1800 to 2100, so it counts for both displays. Input order is kept.
    const auto onLeft = WindowSelectionView::candidatesFor(windows, left);
    EXPECT_EQ(candidateIDs(onLeft), (std::vector<quint32> { 1, 2 }));
    EXPECT_EQ(onLeft[1].frame, QRectF(1800, 200, 300, 200)); // not clipped to the display

    const auto onRight = WindowSelectionView::candidatesFor(windows, right);
    EXPECT_EQ(candidateIDs(onRight), (std::vector<quint32> { 2, 3 }));
    // 1800 - 1920 = -120: the frame is translated into the right display's space and may start at
    // a negative x.
    EXPECT_EQ(onRight[0].frame, QRectF(-120, 200, 300, 200));
    // 2000 - 1920 = 80.
    EXPECT_EQ(onRight[1].frame, QRectF(80, 100, 200, 100));
}

TEST(WindowSelectionViewTest, TheBadgeShowsOnlyWhereItFitsWithItsMargins)
{
    // A badge of nullopt means the view must draw no badge for that highlight.
    struct Case {
        QRectF highlighted;
        std::optional<QRectF> badge;
    };
    // The badge is 315 × 84 with a 10-pixel margin on each side, so it needs at least 335 × 104,
    // and one pixel less in either direction drops it. It is centred: 100 + (1000 - 315) / 2 =
    // 442.5 and 200 + (600 - 84) / 2 = 458.
    const Case cases[] = {
        { QRectF(0, 0, 335, 104), QRectF(10, 10, 315, 84) },
        { QRectF(100, 200, 1000, 600), QRectF(442.5, 458, 315, 84) },
        { QRectF(0, 0, 334, 104), std::nullopt },
        { QRectF(0, 0, 335, 103), std::nullopt },
        { QRectF(), std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowSelectionView::badgeRect(c.highlighted), c.badge) << ::testing::PrintToString(c.highlighted);
}

TEST(WindowSelectionViewTest, HoverHighlightsTheFrontMostWindowAndRedrawsOnlyOnChange)
{
    WindowSelectionView view;
    view.resize(800, 600);
    // Window 1 is listed first and so counts as in front of window 2, whose frame contains it.
    view.setCandidates({
        { framedWindow(1, {}), QRectF(100, 100, 200, 200) },
        { framedWindow(2, {}), QRectF(50, 50, 400, 400) },
    });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The baseline is taken after exposure so that only the moves below are counted.
    const int start = view.highlightChanges();

    QTest::mouseMove(&view, QPoint(150, 150)); // both contain it; the front-most wins
    EXPECT_EQ(view.hoveredWindowID(), 1u);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&view, QPoint(160, 170)); // still window 1
    // Moving within window 1 is not a change: only the move to (150, 150) counted.
    EXPECT_EQ(view.highlightChanges(), start + 1);

    QTest::mouseMove(&view, QPoint(60, 60)); // only window 2
    EXPECT_EQ(view.hoveredWindowID(), 2u);
    QTest::mouseMove(&view, QPoint(700, 500)); // desktop
    EXPECT_EQ(view.hoveredWindowID(), std::nullopt);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(&view, QPoint(710, 520));
    // Three changes: none to 1, 1 to 2, and 2 to none; the second move over the desktop adds
    // nothing.
    EXPECT_EQ(view.highlightChanges(), start + 3);
}

TEST(WindowSelectionViewTest, OnlyAPrimaryClickOnAWindowPicksIt)
{
    WindowSelectionView view;
    view.resize(800, 600);
    view.setCandidates({
        { framedWindow(1, {}), QRectF(100, 100, 200, 200) },
        { framedWindow(2, {}), QRectF(50, 50, 400, 400) },
    });
    std::vector<quint32> picked;
    view.setOnSelection([&](const ShareableWindow& w) { picked.push_back(w.windowID); });

    // A right click inside window 1 must not pick it.
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(150, 150));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(700, 500)); // no window there
    EXPECT_TRUE(picked.empty());
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(150, 150));
    // (420, 420) is outside window 1 (100 to 300) but inside window 2 (50 to 450), so window 2 is
    // picked.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(420, 420));
    EXPECT_EQ(picked, (std::vector<quint32> { 1, 2 }));
}

TEST(WindowSelectionViewTest, TheHoveredWindowShowsThroughTheDimming)
{
    WindowSelectionView view;
    view.resize(800, 600);
    view.setCandidates({ { framedWindow(1, {}), QRectF(100, 100, 500, 300) } });
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::mouseMove(&view, QPoint(120, 120));

    // Rendering into a transparent image leaves exactly the alpha the view paints.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image);
    // Dimmed desktop: black at 0.24. Highlight: a light indigo tint without the dimming, with a white edge.
    const QColor dimmed = image.pixelColor(20, 20);
    // (130, 380) is inside the hovered window near its lower left, away from the centred badge and
    // the edge.
    const QColor inside = image.pixelColor(130, 380);
    EXPECT_NEAR(dimmed.alphaF(), 0.24, 0.01);
    EXPECT_EQ(dimmed.red(), 0);
    EXPECT_NEAR(inside.alphaF(), 0.25, 0.01);
    EXPECT_GT(inside.blue(), inside.red());
    // x 101 is one pixel inside the left edge at x 100, where the white edge is drawn nearly
    // opaque.
    EXPECT_GT(image.pixelColor(101, 250).alphaF(), 0.8);
    // The badge sits in the middle of the window.
    const QColor badge = image.pixelColor(350, 250 - 30);
    EXPECT_GT(badge.alphaF(), 0.9);
}

// Places both windows relative to the primary screen's origin, so the tests hold wherever that
// screen sits. Window 7 is at +40,+40 and 300 × 200; it is listed before window 8, at +10,+10 and
// 600 × 400, and lies inside it.
class QtWindowSelectionControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        bounds = screen->geometry();
        windows = {
            framedWindow(7, QRectF(bounds.topLeft() + QPointF(40, 40), QSizeF(300, 200))),
            framedWindow(8, QRectF(bounds.topLeft() + QPointF(10, 10), QSizeF(600, 400))),
        };
    }

    // Returns null when there is no key panel or its content is not a WindowSelectionView, so a
    // test can assert on the result.
    WindowSelectionView* keyView(QtWindowSelectionController& controller)
    {
        auto* panel = controller.keyPanel();
        return panel ? qobject_cast<WindowSelectionView*>(panel->contentView()) : nullptr;
    }

    QRectF bounds;
    std::vector<ShareableWindow> windows;
    std::vector<WindowSelectionController::Result> results;
    // The completion pushes each result into results; it captures this, so it must not be called
    // after the fixture is gone.
    WindowSelectionController::Completion record()
    {
        return [this](WindowSelectionController::Result r) { results.push_back(std::move(r)); };
    }
};

TEST_F(QtWindowSelectionControllerTest, AClickPicksTheWindowOnceAndTakesTheOverlaysDown)
{
    auto controller = std::make_shared<QtWindowSelectionController>(
        windows, [this] { return bounds.topLeft() + QPointF(5, 5); });
    controller->present(record());
    // One overlay per screen, not only on the screen under the pointer.
    ASSERT_EQ(controller->overlayWindows().size(), std::size_t(QGuiApplication::screens().size()));
    EXPECT_TRUE(controller->hasLocalKeyMonitor());
    WindowSelectionView* view = keyView(*controller);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->candidates().size(), 2u);
    // A QPointer, because the panel is deleted later and this then reads null instead of dangling.
    QPointer panel = controller->keyPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), bounds.toRect());

    // Panel point (50, 50) is +50,+50 on the screen, inside both windows; window 7, listed first,
    // wins.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].has_value());
    EXPECT_EQ(results[0]->windowID, 7u);
    EXPECT_TRUE(controller->overlayWindows().empty());
    EXPECT_FALSE(controller->hasLocalKeyMonitor());
    EXPECT_TRUE(!panel || !panel->isVisible());

    // A finish after the pick has been delivered adds no second result.
    controller->finish(std::unexpected(CaptureError::cancelled()));
    EXPECT_EQ(results.size(), 1u);
    // The panel is deleted through a deferred delete, so flushing those events makes the QPointer
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
}

TEST_F(QtWindowSelectionControllerTest, EscapeCancelsOnceWhereverItIsPressed)
{
    auto controller
        = std::make_shared<QtWindowSelectionController>(windows, [] { return QPointF(-5000, -5000); });
    controller->present(record());
    WindowSelectionView* view = keyView(*controller);
    ASSERT_NE(view, nullptr); // the pointer on no screen: the first overlay takes the keys

    // Keys other than Escape are ignored.
    QTest::keyClick(view, Qt::Key_A);
    EXPECT_TRUE(results.empty());
    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::unexpected(CaptureError::cancelled()));

    // Another Escape, after the picker is gone, reaches nobody.
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(QtWindowSelectionControllerTest, TheServiceCancelEndsThePickerAndTheControllerCanGoAtOnce)
{
    auto controller = std::make_shared<QtWindowSelectionController>(windows, [] { return QPointF(); });
    // As the service does: the completion drops the last reference to the controller.
    controller->present([this, &controller](WindowSelectionController::Result r) {
        results.push_back(std::move(r));
        controller.reset();
    });
    // Taken before finish, because the completion resets controller during that call.
    QPointer view = keyView(*controller);
    controller->finish(std::unexpected(CaptureError::cancelled()));
    // The completion ran inside finish and dropped the last reference, so finish must not use the
    // controller after calling it.
    EXPECT_EQ(controller, nullptr);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::unexpected(CaptureError::cancelled()));

    // Events still queued for the dying overlay reach no controller.
    if (view)
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(50, 50));
    // Whether or not the view still exists, the click must produce no second result.
    EXPECT_EQ(results.size(), 1u);
}

} // namespace glimplet
