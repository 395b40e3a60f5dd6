/*
 * Checks the editor's canvas column on a 400 × 300 capture: where the zoom bar sits, with its
 * texts and menu; how zooming resizes and scrolls the canvas without decoding again; zoom keys;
 * crop and shape drags that give the same fractional units at fit and at 250%; crop dimming; and
 * the load-failure notice. The fixture builds a document with no padding and shows it in an
 * EditorView. SetUp waits for the source raster, then processes events once more so the fit has
 * been reported before each test reads zoom state.
 */
#include "editor/window/CanvasColumn.h"

#include "analytics/UsageEvent.h"
#include "core/AppSettings.h"
#include "editor/canvas/CompositionView.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/CanvasZoom.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/ZoomBar.h"
#include "editor/window/controls/EditorCanvasViewport.h"
#include "support/EditorHarness.h"

#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// The editor of a 400 × 300 capture: the canvas column with its viewport and zoom bar.
class CanvasColumnTest : public ::testing::Test {
protected:
    CanvasColumnTest()
    {
        // With no padding the canvas rect is the screenshot alone, which the 1000-point width
        // check at 250% relies on.
        document.setPadding(0);
        view = harness.showView(document, settings);
    }
    void SetUp() override
    {
        // Stops the test when the raster never loads, rather than running checks on an empty
        // canvas.
        ASSERT_TRUE(EditorHarness::waitUntil([&] { return view->model().state().sourceRaster.has_value(); }));
        QCoreApplication::processEvents(); // the fit report
    }

    CanvasColumn& column() const { return view->canvasColumn(); }
    CompositionView& canvas() const { return view->canvas(); }
    // The screenshot's frame on the canvas widget.
    QRectF imageFrame() const
    {
        // The layout frame is relative to the canvas rect; shifting it by that rect's top-left
        // gives widget coordinates for mouse events.
        return canvas().layout().imageFrame.translated(canvas().canvasRect().topLeft());
    }
    // Presses, moves in four equal steps and releases. For example, (100, 100) to (140, 100)
    // passes through x = 110, 120, 130 and 140.
    void dragOnCanvas(QPointF from, QPointF to)
    {
        QTest::mousePress(&canvas(), Qt::LeftButton, {}, from.toPoint());
        const QPointF step = (to - from) / 4;
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(&canvas(), (from + step * i).toPoint());
        QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, to.toPoint());
    }

    EditorHarness harness;
    AppSettings settings { harness.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults) };
    std::unique_ptr<EditorView> view;
};

TEST_F(CanvasColumnTest, TheZoomBarFloatsBottomTrailingWithItsTextsAndActions)
{
    ZoomBar& bar = column().zoomBar();
    // QRect's right() and bottom() are inclusive, hence the −1 before the margin.
    EXPECT_EQ(bar.geometry().right(), column().width() - 1 - ZoomBar::edgeMargin);
    EXPECT_EQ(bar.geometry().bottom(), column().height() - 1 - ZoomBar::edgeMargin);
    EXPECT_EQ(bar.zoomOutButton().toolTip(), QStringLiteral("Zoom out (Ctrl+\u2212)"));
    EXPECT_EQ(bar.zoomInButton().toolTip(), QStringLiteral("Zoom in (Ctrl++)"));
    EXPECT_EQ(bar.zoomOutButton().accessibleName(), QStringLiteral("Zoom out"));
    EXPECT_EQ(bar.zoomInButton().accessibleName(), QStringLiteral("Zoom in"));
    EXPECT_EQ(bar.zoomMenuButton().accessibleName(), QStringLiteral("Canvas zoom"));
    EXPECT_EQ(bar.zoomMenuButton().text(), QStringLiteral("Fit"));
    const QList<QAction*> entries = bar.zoomMenuButton().menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Fit to window (Ctrl+0)"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Actual size (Ctrl+1)"));

    // The fit of 1200 × 900 logical points in the column was reported; a step in is 1.25 × that.
    const double fit = view->model().state().fittedZoom;
    EXPECT_NEAR(
        fit, column().viewport().scale() / view->model().nativeScale(view->devicePixelRatioF()), 1e-9);
    bar.zoomInButton().click();
    ASSERT_TRUE(view->model().state().viewportZoom);
    EXPECT_DOUBLE_EQ(*view->model().state().viewportZoom, fit * 1.25);
    EXPECT_EQ(bar.zoomMenuButton().text(), CanvasZoom::percentText(fit * 1.25));
    entries[1]->trigger();
    EXPECT_EQ(bar.zoomMenuButton().text(), QStringLiteral("100%"));
    entries[0]->trigger();
    EXPECT_EQ(bar.zoomMenuButton().text(), QStringLiteral("Fit"));
    // Three zoom events: the zoom-in, Actual size with 100 percent, and Fit, which carries no
    // percent.
    QList<UsageEvent::Zoom> zooms;
    for (const UsageEvent& event : harness.usage.events) {
        if (const auto* zoom = std::get_if<UsageEvent::Zoom>(&event.kind))
            zooms.append(*zoom);
    }
    ASSERT_EQ(zooms.size(), 3);
    EXPECT_EQ(zooms[1].input, UsageZoomInput::controls);
    EXPECT_EQ(zooms[1].percent, 100);
    EXPECT_FALSE(zooms[2].percent);
}

TEST_F(CanvasColumnTest, At250PercentTheCanvasGrowsAndScrolls)
{
    // 400 × 300 pixels on 1200 × 900 logical points: one pixel is 3 points, so native scale is 1/3.
    const QSize fitted = canvas().size();
    view->model().setViewportZoom(2.5, UsageZoomInput::controls);
    // At 2.5 the canvas rect is 2.5 × 400 = 1000 by 2.5 × 300 = 750, and the widget adds 56 in
    // each direction around it.
    EXPECT_EQ(canvas().size(), QSize(1000 + 56, 750 + 56));
    EXPECT_GT(canvas().width(), fitted.width());
    EXPECT_NEAR(canvas().canvasRect().width(), 1000, 0.5);
    EXPECT_GT(column().viewport().horizontalScrollBar()->maximum(), 0);
    // Back to fit: the canvas fits the column again.
    view->model().setViewportZoom(std::nullopt, UsageZoomInput::controls);
    EXPECT_EQ(canvas().size(), fitted);
}

TEST_F(CanvasColumnTest, ZoomingAndScrollingReuseTheDecodedScreenshot)
{
    canvas().repaint();
    const int loads = harness.rasters.loads;
    view->model().setViewportZoom(2.5, UsageZoomInput::controls);
    canvas().repaint();
    // Computations counted after the zoomed paint; scrolling must not add to them.
    const int computed = canvas().cache().computations();
    // Scrolling moves the page; what was computed for this size is drawn again as it is.
    column().viewport().horizontalScrollBar()->setValue(200);
    column().viewport().verticalScrollBar()->setValue(120);
    canvas().repaint();
    EXPECT_EQ(canvas().cache().computations(), computed);
    view->model().setViewportZoom(std::nullopt, UsageZoomInput::controls);
    canvas().repaint();
    // An unchanged load count shows the capture was decoded only once across zooming and
    // scrolling.
    EXPECT_EQ(harness.rasters.loads, loads) << "the capture is decoded once";
}

TEST_F(CanvasColumnTest, ZoomKeysWorkWhereNoTextFieldHasTheFocus)
{
    view->activateWindow();
    QApplication::setActiveWindow(view.get());
    // Focus goes to the view itself, so the keys reach a widget that is not a text field. Ctrl+1
    // sets 1.0 and Ctrl+0 returns to fit, which is no zoom value.
    view->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(view->model().state().viewportZoom, 1.0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_FALSE(view->model().state().viewportZoom);
}

TEST_F(CanvasColumnTest, ACropDragGivesTheSameUnitsAtTwoZooms)
{
    // At fit and at 2.5, a drag of a tenth of the frame's width moves the crop's x from 0.2 to
    // 0.3, since the drag is measured against the frame's size.
    for (const std::optional<double> zoom : { std::optional<double>(), std::optional<double>(2.5) }) {
        view->model().setViewportZoom(zoom, UsageZoomInput::controls);
        document.setCropRect({ 0.2, 0.2, 0.5, 0.5 });
        document.setSelection(EditorSelection::crop());
        const QRectF frame = imageFrame();
        // Move the crop by a tenth of the screenshot's width to the right.
        const QPointF inside = frame.topLeft() + QPointF(frame.width() * 0.45, frame.height() * 0.45);
        dragOnCanvas(inside, inside + QPointF(frame.width() * 0.1, 0));
        EXPECT_NEAR(document.cropRect().x(), 0.3, 0.01) << zoom.value_or(0);
        EXPECT_NEAR(document.cropRect().y(), 0.2, 0.01) << zoom.value_or(0);
        EXPECT_EQ(document.selection(), EditorSelection::crop()) << "a drag is not a background tap";
    }
}

TEST_F(CanvasColumnTest, TheCropToolDimsTheScreenshotOutsideTheCrop)
{
    // The crop is the lower-right quarter; the checks sample at 0.75 inside it and 0.25 outside
    // it.
    document.setCropRect({ 0.5, 0.5, 0.5, 0.5 });
    document.setSelection(EditorSelection::crop());
    const QRectF frame = imageFrame();
    const QImage shown = canvas().grab().toImage();
    const QColor inside = shown.pixelColor(
        (frame.topLeft() + QPointF(frame.width() * 0.75, frame.height() * 0.75)).toPoint());
    const QColor outside = shown.pixelColor(
        (frame.topLeft() + QPointF(frame.width() * 0.25, frame.height() * 0.25)).toPoint());
    // Inside, the capture shows unchanged as dark cyan (0, 128, 128). Outside, green is dimmed to
    // about 0.48 × 128 ≈ 61, and red stays 0.
    EXPECT_EQ(inside, QColor(Qt::darkCyan));
    EXPECT_NEAR(outside.green(), 128 * 0.48, 3);
    EXPECT_EQ(outside.red(), 0);
}

TEST_F(CanvasColumnTest, DrawingWithThePlacementToolSelectsTheNewLayer)
{
    // At both zooms, a drag from 0.25 across and 0.5 down the canvas rect, by a quarter of its
    // width and a fifth of its height, gives a 0.25 × 0.2 shape. The shape is selected, and the
    // placement tool stays set after drawing.
    for (const std::optional<double> zoom : { std::optional<double>(), std::optional<double>(2.5) }) {
        view->model().setViewportZoom(zoom, UsageZoomInput::controls);
        document.setShapes({});
        view->model().update(
            [](EditorViewState& s) { s.placementTool = CanvasPlacementTool::shape(ShapeKind::rectangle); });
        const QRectF canvasRect = canvas().canvasRect();
        const QPointF from
            = canvasRect.topLeft() + QPointF(canvasRect.width() * 0.25, canvasRect.height() * 0.5);
        dragOnCanvas(from, from + QPointF(canvasRect.width() * 0.25, canvasRect.height() * 0.2));
        ASSERT_EQ(document.shapes().size(), 1) << zoom.value_or(0);
        const ShapeLayer shape = document.shapes().first();
        EXPECT_NEAR(shape.size.width(), 0.25, 0.01);
        EXPECT_NEAR(shape.size.height(), 0.2, 0.01);
        EXPECT_EQ(document.selection(), EditorSelection::shape(shape.id));
        EXPECT_EQ(view->model().state().lastPlacedSelection, EditorSelection::shape(shape.id));
        EXPECT_TRUE(view->model().state().placementTool);
    }
}

TEST_F(CanvasColumnTest, TheFailureNoticeFloatsOverTheCanvasAndLetsClicksThrough)
{
    // Hidden until rasterLoadFailed is set. When shown it is transparent to mouse events, so
    // clicks reach the canvas, and it is centred horizontally within 1.5 points.
    QLabel& notice = column().notice();
    EXPECT_FALSE(notice.isVisible());
    view->model().update([](EditorViewState& s) { s.rasterLoadFailed = true; });
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.text(), QStringLiteral("Couldn\u2019t load the original screenshot."));
    EXPECT_TRUE(notice.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_NEAR(notice.geometry().center().x(), column().width() / 2.0, 1.5);
}

} // namespace
} // namespace glimplet
