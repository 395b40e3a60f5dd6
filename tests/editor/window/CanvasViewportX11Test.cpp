#include "core/AppSettings.h"
#include "editor/canvas/CompositionView.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/CanvasColumn.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/controls/EditorCanvasViewport.h"
#include "platform/x11/X11Connection.h"
#include "support/EditorHarness.h"
#include "support/X11FakeInput.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace {

// The editor window on a real X server, driven by the server's own pointer: drags reach the canvas through
// the scrolled viewport and give the same unit results at fit and at 250 %.
class CanvasViewportX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        x11 = X11Connection::application();
        ASSERT_NE(x11, nullptr) << "this test needs an X server";
        document.setPadding(40);
        view = std::make_unique<EditorView>(harness.services(),
            harness.captureItem(harness.writeCapture(QStringLiteral("page.png"), QSize(800, 500))),
            QSizeF(800, 500), document, settings, std::function<void()> {});
        view->setReduceMotion(true);
        view->resize(1100, 720);
        view->move(0, 0);
        view->show();
        ASSERT_TRUE(EditorHarness::waitUntil([&] { return view->canvas().rasterFramesPainted() > 0; }));
    }

    CompositionView& canvas() const { return view->canvas(); }
    // A point given as a fraction of the screenshot's frame, on the screen.
    QPoint onScreen(QPointF unit) const
    {
        const QRectF frame = canvas().layout().imageFrame.translated(canvas().canvasRect().topLeft());
        return canvas().mapToGlobal(
            (frame.topLeft() + QPointF(unit.x() * frame.width(), unit.y() * frame.height())).toPoint());
    }
    // Whether that point is inside the visible part of the viewport.
    bool isVisible(QPointF unit) const
    {
        EditorCanvasViewport& viewport = view->canvasColumn().viewport();
        const QRect visible(viewport.viewport()->mapToGlobal(QPoint(0, 0)), viewport.viewport()->size());
        return visible.adjusted(20, 20, -20, -20).contains(onScreen(unit));
    }

    X11Connection* x11 = nullptr;
    EditorHarness harness;
    AppSettings settings { harness.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults) };
    std::unique_ptr<EditorView> view;
};

TEST_F(CanvasViewportX11Test, CropAndPlacementDragsGiveTheSameUnitsAtFitAndAt250Percent)
{
    X11FakeInput input(*x11);
    for (const std::optional<double> zoom : { std::optional<double>(), std::optional<double>(2.5) }) {
        view->model().setViewportZoom(zoom, UsageZoomInput::controls);
        QTest::qWait(100);

        // Move a crop of the middle of the screenshot a tenth to the left and a tenth up.
        document.setCropRect({ 0.4, 0.4, 0.2, 0.2 });
        document.setSelection(EditorSelection::crop());
        QTest::qWait(50);
        ASSERT_TRUE(isVisible({ 0.5, 0.5 }) && isVisible({ 0.4, 0.4 }));
        input.drag(onScreen({ 0.5, 0.5 }), onScreen({ 0.4, 0.4 }));
        EXPECT_NEAR(document.cropRect().x(), 0.3, 0.005) << zoom.value_or(0);
        EXPECT_NEAR(document.cropRect().y(), 0.3, 0.005) << zoom.value_or(0);
        EXPECT_NEAR(document.cropRect().width(), 0.2, 1e-9);
        document.setCropRect({ 0, 0, 1, 1 });
        document.setSelection(EditorSelection::none());

        // Draw a rectangle across the middle; it becomes the selected layer.
        document.setShapes({});
        view->model().update(
            [](EditorViewState& s) { s.placementTool = CanvasPlacementTool::shape(ShapeKind::rectangle); });
        QTest::qWait(50);
        input.drag(onScreen({ 0.45, 0.45 }), onScreen({ 0.55, 0.6 }));
        ASSERT_EQ(document.shapes().size(), 1) << zoom.value_or(0);
        const ShapeLayer shape = document.shapes().first();
        // The canvas is the screenshot plus 40 design points of padding on either side of its 1200.
        const double unitsPerFrame = 1200.0 / 1280;
        EXPECT_NEAR(shape.size.width(), 0.1 * unitsPerFrame, 0.004) << zoom.value_or(0);
        EXPECT_NEAR(shape.position.x(), 0.5, 0.004) << zoom.value_or(0);
        EXPECT_EQ(document.selection(), EditorSelection::shape(shape.id));
        view->model().update([](EditorViewState& s) { s.placementTool.reset(); });
    }
}

} // namespace
} // namespace glimplet
