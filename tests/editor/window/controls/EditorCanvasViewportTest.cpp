/*
 * Tests the scroll area that hosts a canvas widget. setCanvas takes a logical size, a native scale
 * and an optional requested zoom, and lays the content out at once. fitChanged arrives later from
 * the event loop, and pinched reports zooms asked for by Ctrl-wheel and native pinch gestures. The
 * fixture makes the viewport 656 × 456, which is a 600 × 400 area inside 28-point margins, shows
 * it and clears the fit reported for the placeholder canvas.
 */
#include "editor/window/controls/EditorCanvasViewport.h"

#include <QCoreApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

class EditorCanvasViewportTest : public ::testing::Test {
protected:
    EditorCanvasViewportTest()
    {
        // With 28-point margins on each side, a 1200 × 800 canvas fits here at 600 / 1200 = 0.5.
        viewport.resize(656, 456);
        viewport.show();
        // Lets the show and the deferred fit report run before the spy is cleared.
        QCoreApplication::processEvents();
        fits.clear(); // the placeholder canvas's fit
    }

    // The logical canvas point under a point of the visible area (the content has the 28-point margin).
    QPointF logicalPointAt(QPointF visiblePoint) const
    {
        // Mapping from the viewport onto the content includes the scroll offset, so the result
        // follows scrolling.
        const QPointF onContent = viewport.content().mapFrom(viewport.viewport(), visiblePoint.toPoint());
        return (onContent - QPointF(28, 28)) / viewport.scale();
    }

    void ctrlWheel(QPointF at, int angle)
    {
        // A vertical angle delta of 120 is one wheel notch; the Ctrl modifier turns it into a zoom
        // request.
        QWheelEvent wheel(at, viewport.viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
            Qt::ControlModifier, Qt::NoScrollPhase, false);
        // Sent to the inner viewport widget, where a scroll area receives its wheel events.
        QCoreApplication::sendEvent(viewport.viewport(), &wheel);
    }

    // Declared before viewport, because members are built in order and the viewport is constructed
    // with it.
    QWidget* content = new QWidget;
    EditorCanvasViewport viewport { content };
    // The spies come after viewport so that they connect to an object that already exists.
    QSignalSpy fits { &viewport, &EditorCanvasViewport::fitChanged };
    QSignalSpy pinches { &viewport, &EditorCanvasViewport::pinched };
};

TEST_F(EditorCanvasViewportTest, FitIsReportedLaterAndOncePerValue)
{
    viewport.setCanvas({ 1200, 800 }, 1, std::nullopt);
    // The fit is queued, so nothing is emitted while setCanvas runs.
    EXPECT_EQ(fits.count(), 0) << "never from inside the pass";
    QCoreApplication::processEvents();
    ASSERT_EQ(fits.count(), 1);
    EXPECT_DOUBLE_EQ(fits[0][0].toDouble(), 0.5);
    // In fit mode the content fills the visible area exactly.
    EXPECT_EQ(content->geometry(), QRect(0, 0, 656, 456));

    viewport.setCanvas({ 1200, 800 }, 1, std::nullopt);
    viewport.resize(656, 456);
    QCoreApplication::processEvents();
    // The same canvas and size again produce no second report.
    EXPECT_EQ(fits.count(), 1);

    // Two passes before the loop runs: only the newer fit is reported.
    viewport.resize(1256, 856);
    // The resize alone would fit at 1 (1200 across 1200). Native scale 2 halves that to 0.5, and
    // that newer value is the one reported.
    viewport.setCanvas({ 1200, 800 }, 2, std::nullopt);
    QCoreApplication::processEvents();
    ASSERT_EQ(fits.count(), 2);
    EXPECT_DOUBLE_EQ(fits[1][0].toDouble(), 0.5);
    EXPECT_EQ(content->size(), QSize(1256, 856));
}

TEST_F(EditorCanvasViewportTest, AHostZoomKeepsTheCentreAndRepeatsKeepTheUsersScroll)
{
    viewport.setCanvas({ 400, 300 }, 1, std::nullopt);
    const QPointF centre(viewport.visibleSize().width() / 2, viewport.visibleSize().height() / 2);
    const QPointF before = logicalPointAt(centre);
    viewport.setCanvas({ 400, 300 }, 1, 2.5);
    // 400 × 300 at 2.5 is 1000 × 750, and adding 56 for the margins gives 1056 × 806.
    EXPECT_EQ(content->size(), QSize(1056, 806));
    // The scroll bars that came narrow the visible area (once laid out); the whole page can still be
    // scrolled through.
    QCoreApplication::processEvents();
    EXPECT_LT(viewport.visibleSize().width(), 656);
    // The scroll maximum is the page size minus the visible size, so the whole page stays
    // reachable.
    EXPECT_EQ(viewport.horizontalScrollBar()->maximum(), 1056 - int(viewport.visibleSize().width()));
    EXPECT_EQ(viewport.verticalScrollBar()->maximum(), 806 - int(viewport.visibleSize().height()));
    // The scroll bars that came take a little of the visible area after the zoom was anchored.
    const QPointF after
        = logicalPointAt(QPointF(viewport.visibleSize().width() / 2, viewport.visibleSize().height() / 2));
    const double bar = viewport.verticalScrollBar()->width();
    // The vertical bar moves the visible centre by half its width. Divided by the 2.5 scale this
    // becomes logical points, and 1 more covers whole scroll positions.
    EXPECT_NEAR(after.x(), before.x(), bar / 2 / 2.5 + 1);
    EXPECT_NEAR(after.y(), before.y(), bar / 2 / 2.5 + 1);

    viewport.horizontalScrollBar()->setValue(150);
    viewport.verticalScrollBar()->setValue(90);
    // Repeating the same zoom must not recentre over the user's scroll.
    viewport.setCanvas({ 400, 300 }, 1, 2.5);
    viewport.applyZoom();
    EXPECT_EQ(viewport.scrollOrigin(), QPointF(150, 90));
    // The content sits at minus the scroll origin.
    EXPECT_EQ(content->mapTo(viewport.viewport(), QPoint(0, 0)), QPoint(-150, -90));

    // A host zoom beyond the range is applied clamped but kept as asked.
    // (1200 × 900 fits at less than 100 %, so the upper bound is 400 %.)
    viewport.setCanvas({ 1200, 900 }, 1, 10.0);
    // A 1200 × 900 canvas fits below 1, so 10 is clamped to 4: 1200 × 4 + 56 = 4856 and 900 × 4 +
    // 56 = 3656.
    EXPECT_EQ(content->size(), QSize(4856, 3656));
    EXPECT_EQ(viewport.requestedZoom(), 10.0);
}

TEST_F(EditorCanvasViewportTest, ASmallCanvasSitsCentredWithoutScrolling)
{
    viewport.setCanvas({ 200, 100 }, 1, 1.0);
    // 200 × 100 plus margins is 256 × 156, centred at ((656 − 256) / 2, (456 − 156) / 2) = (200,
    // 150).
    EXPECT_EQ(content->geometry(), QRect(200, 150, 256, 156));
    EXPECT_EQ(viewport.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(viewport.verticalScrollBar()->maximum(), 0);
}

TEST_F(EditorCanvasViewportTest, CtrlWheelZoomsAroundThePointer)
{
    // At 2, the 856 × 656 page is larger than the view, so there is room to scroll.
    viewport.setCanvas({ 400, 300 }, 1, 2.0);
    viewport.horizontalScrollBar()->setValue(100);
    viewport.verticalScrollBar()->setValue(80);
    const QPointF pointer(200, 150);
    const QPointF before = logicalPointAt(pointer);

    ctrlWheel(pointer, 120);
    ASSERT_EQ(pinches.count(), 1);
    // One notch from 2 asks for 2.5, a step of 1.25.
    EXPECT_DOUBLE_EQ(pinches[0][0].value<std::optional<double>>().value(), 2.5);
    EXPECT_NEAR(viewport.scale(), 2.5, 1e-12);
    const QPointF after = logicalPointAt(pointer);
    // Within the rounding of whole scroll positions.
    EXPECT_NEAR(after.x(), before.x(), 1.0);
    EXPECT_NEAR(after.y(), before.y(), 1.0);

    // A plain wheel scrolls and does not zoom.
    QWheelEvent plain(pointer, viewport.viewport()->mapToGlobal(pointer), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport.viewport(), &plain);
    EXPECT_EQ(pinches.count(), 1);
    EXPECT_NEAR(viewport.scale(), 2.5, 1e-12);
}

TEST_F(EditorCanvasViewportTest, PinchingBelowTheFitReturnsToFit)
{
    viewport.setCanvas({ 1200, 800 }, 1, std::nullopt);
    const QPointingDevice* device = QPointingDevice::primaryPointingDevice();
    QNativeGestureEvent in(Qt::ZoomNativeGesture, device, 2, QPointF(100, 100), QPointF(100, 100),
        QPointF(100, 100), 0.5, QPointF());
    QCoreApplication::sendEvent(viewport.viewport(), &in);
    ASSERT_EQ(pinches.count(), 1);
    EXPECT_DOUBLE_EQ(pinches[0][0].value<std::optional<double>>().value(), 0.75);

    // Over the content the gesture is the viewport's too.
    QNativeGestureEvent out(Qt::ZoomNativeGesture, device, 2, QPointF(10, 10), QPointF(10, 10),
        QPointF(10, 10), -0.95, QPointF());
    QCoreApplication::sendEvent(content, &out);
    ASSERT_EQ(pinches.count(), 2);
    // Snapping back to fit sends an empty zoom, clears the requested zoom and refills the visible
    // area.
    EXPECT_FALSE(pinches[1][0].value<std::optional<double>>());
    EXPECT_FALSE(viewport.requestedZoom());
    EXPECT_EQ(content->size(), QSize(656, 456));
}

TEST(EditorCanvasViewportEmptyTest, AnEmptyVisibleAreaChangesAndReportsNothing)
{
    QWidget window;
    window.resize(300, 300);
    auto* viewport = new EditorCanvasViewport(new QWidget, &window);
    // A zero width leaves no visible area, so setCanvas must neither lay out the page nor report a
    // fit.
    viewport->setGeometry(0, 0, 0, 200);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(viewport->visibleSize().width(), 0);
    QSignalSpy fits(viewport, &EditorCanvasViewport::fitChanged);
    viewport->setCanvas({ 400, 300 }, 1, 2.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(fits.count(), 0);
    EXPECT_EQ(viewport->page().size(), QSize(0, 0));
}

} // namespace
} // namespace glimplet
