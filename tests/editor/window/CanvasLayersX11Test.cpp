#include "editor/canvas/CompositionView.h"
#include "editor/canvas/layers/ArrowLayerView.h"
#include "editor/canvas/layers/LoupeLayerView.h"
#include "editor/canvas/layers/ShapeLayerView.h"
#include "editor/canvas/layers/TextAnnotationView.h"
#include "editor/canvas/render/CompositionRenderer.h"
#include "editor/canvas/render/ScreenshotEditorRaster.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorProjectStore.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/model/LayerAccess.h"
#include "editor/window/EditedImageExporter.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/x11/X11Connection.h"
#include "support/EditorHarness.h"
#include "support/FakeClock.h"
#include "support/X11FakeInput.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// The canvas as a window on the real X server, edited with input the server itself sends: a rectangle, a
// curved arrow, a text and a loupe are moved and resized at two zoom levels; the saved project holds
// exactly those layers where they were put, and the exported PNG shows them without handles.
class CanvasLayersX11Test : public ::testing::TestWithParam<double> {
protected:
    QTemporaryDir folder;
    UserDefaults defaults { QString() };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    FakeClock clock;
    QImage screenshot = makeScreenshot();
    QUuid shapeID, arrowID, textID, loupeID;

    static QImage makeScreenshot()
    {
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(QColor(236, 238, 242));
        return image;
    }

    void SetUp() override
    {
        document.setBackgroundMode(BackgroundMode::solid);
        document.setBackgroundStartColor({ 0.1, 0.3, 0.2, 1 });
        ShapeLayer shape;
        shape.position = { 0.3, 0.3 };
        shape.size = { 0.16, 0.16 };
        shape.fillColor = { 0.9, 0.1, 0.1, 1 };
        shape.fillOpacity = 1;
        shape.strokeColor = { 0, 0, 0, 1 };
        shape.lineWidth = 2;
        document.setShapes({ shape });
        shapeID = shape.id;
        arrowID = document.addArrow(QPointF(0.15, 0.8), QPointF(0.45, 0.8), QPointF(0.3, 0.65));
        textID = document.addText(QPointF(0.7, 0.2));
        loupeID = document.addLoupe();
        document.setSelection(EditorSelection::none());
    }

    // A unit point of the canvas on the screen.
    static QPoint global(const CompositionView& view, QPointF unit)
    {
        const QRectF canvas = view.canvasRect();
        return view.mapToGlobal(
            (canvas.topLeft() + QPointF(unit.x() * canvas.width(), unit.y() * canvas.height())).toPoint());
    }
    static QPoint globalCanvas(const CompositionView& view, QPointF point)
    {
        return view.mapToGlobal((view.canvasRect().topLeft() + point).toPoint());
    }
};

TEST_P(CanvasLayersX11Test, EditsByMouseAreSavedAndExportedWithoutHandles)
{
    X11Connection* x11 = X11Connection::application();
    ASSERT_NE(x11, nullptr);
    X11FakeInput input(*x11);
    const double zoom = GetParam();
    CompositionView view(document, clock);
    view.setImageSize({ 600, 400 });
    view.setRaster(ScreenshotEditorRaster::makeRasterTiles(screenshot));
    view.setZoom(zoom);
    view.resize(QSize(int(1256 * zoom), int(856 * zoom)) + QSize(60, 60));
    view.move(0, 0);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(
        EditorHarness::waitUntil([&] { return view.rasterFramesPainted() > 0 && view.isActiveWindow(); }));
    const QSizeF canvas = view.canvasRect().size();
    const double pixel = 2.0 / std::min(canvas.width(), canvas.height()); // two screen pixels, in units

    // Rectangle: moved by a tenth of the canvas across, then grown by 60 × 40 design points.
    input.drag(global(view, { 0.3, 0.3 }), global(view, { 0.4, 0.35 }));
    ASSERT_TRUE(
        EditorHarness::waitUntil([&] { return document.selection() == EditorSelection::shape(shapeID); }));
    const QRectF frame = ShapeLayerView::frame(*findLayer<ShapeLayer>(document, shapeID), view.layout());
    const QPoint handle = globalCanvas(view, ShapeLayerView::resizeHandle(frame).center);
    input.drag(handle, handle + QPoint(int(60 * zoom), int(40 * zoom)));
    QCoreApplication::processEvents();
    const ShapeLayer shape = *findLayer<ShapeLayer>(document, shapeID);
    EXPECT_NEAR(shape.position.x(), 0.4, pixel);
    EXPECT_NEAR(shape.position.y(), 0.35, pixel);
    EXPECT_NEAR(shape.size.width(), 0.16 + 60.0 / 1256, pixel);
    EXPECT_NEAR(shape.size.height(), 0.16 + 40.0 / 856, pixel);

    // Arrow: grabbed on its curve and moved up, then its curve point dragged down.
    const QPointF onCurve(0.3, 0.725); // the quadratic's middle: (S + 2C + E) / 4
    input.drag(global(view, onCurve), global(view, onCurve + QPointF(0, -0.1)));
    QCoreApplication::processEvents();
    ArrowLayer arrow = *findLayer<ArrowLayer>(document, arrowID);
    EXPECT_NEAR(arrow.start.y(), 0.7, pixel);
    EXPECT_NEAR(arrow.control->y(), 0.55, pixel);
    input.drag(global(view, *arrow.control), global(view, { 0.3, 0.9 }));
    QCoreApplication::processEvents();
    arrow = *findLayer<ArrowLayer>(document, arrowID);
    EXPECT_NEAR(arrow.control->x(), 0.3, pixel);
    EXPECT_NEAR(arrow.control->y(), 0.9, pixel);
    EXPECT_NEAR(arrow.end.x(), 0.45, pixel);

    // Text: dragged, then typed into in place; a click outside commits it.
    input.drag(global(view, { 0.7, 0.2 }), global(view, { 0.75, 0.12 }));
    QCoreApplication::processEvents();
    EXPECT_NEAR(findLayer<TextLayer>(document, textID)->position.x(), 0.75, pixel);
    input.moveTo(global(view, { 0.75, 0.12 }));
    input.button(true);
    input.button(false);
    input.button(true);
    input.button(false);
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return view.textEditor()->hasFocus(); }));
    input.key(XK_o);
    input.key(XK_k);
    EXPECT_TRUE(
        EditorHarness::waitUntil([&] { return findLayer<TextLayer>(document, textID)->text == "ok"; }));
    input.moveTo(global(view, { 0.02, 0.5 }));
    input.button(true);
    input.button(false);
    EXPECT_TRUE(EditorHarness::waitUntil([&] { return !view.editingTextID(); }));

    // Loupe: its centre put under the pointer, then grown by its handle.
    input.drag(global(view, findLayer<LoupeLayer>(document, loupeID)->position), global(view, { 0.6, 0.45 }));
    QCoreApplication::processEvents();
    LoupeLayer loupe = *findLayer<LoupeLayer>(document, loupeID);
    EXPECT_NEAR(loupe.position.x(), 0.6, pixel);
    EXPECT_NEAR(loupe.position.y(), 0.45, pixel);
    const auto lens = LoupeLayerView::geometry(loupe, view.layout(), { 600, 400 });
    const QPoint rim = globalCanvas(view, LoupeLayerView::resizeHandle(lens).center);
    input.drag(rim, rim + QPoint(int(30 * zoom), int(30 * zoom)));
    QCoreApplication::processEvents();
    EXPECT_GT(findLayer<LoupeLayer>(document, loupeID)->diameter, loupe.diameter);

    // The saved project holds exactly these four layers, as edited.
    document.setSelection(EditorSelection::shape(shapeID));
    const QString capture = folder.filePath(QStringLiteral("shot.png"));
    ASSERT_TRUE(screenshot.save(capture));
    EditorProjectStore store;
    ASSERT_TRUE(store.save(document.makeSnapshot(), capture));
    const auto loaded = store.load(capture);
    ASSERT_TRUE(loaded && *loaded);
    const EditorProjectSnapshot& saved = **loaded;
    ASSERT_EQ(saved.shapes.value_or(QList<ShapeLayer> {}).size(), 1);
    ASSERT_EQ(saved.arrows.size(), 1);
    ASSERT_EQ(saved.textLayers.size(), 1);
    ASSERT_EQ(saved.loupes.value_or(QList<LoupeLayer> {}).size(), 1);
    EXPECT_EQ(saved.shapes->first(), *findLayer<ShapeLayer>(document, shapeID));
    EXPECT_EQ(saved.arrows.first(), *findLayer<ArrowLayer>(document, arrowID));
    EXPECT_EQ(saved.textLayers.first().text, QStringLiteral("ok"));
    EXPECT_EQ(saved.loupes->first(), *findLayer<LoupeLayer>(document, loupeID));

    // The exported PNG shows the layers and no handle, although the rectangle is selected on the canvas.
    const auto image = EditedImageExporter::render(document, screenshot, { 600, 400 }, 1);
    ASSERT_TRUE(image);
    const auto png = EditedImageExporter::pngData(*image);
    ASSERT_TRUE(png);
    const QImage exported = QImage::fromData(*png, "PNG");
    const CompositionInputs exportInputs { document, { 600, 400 }, nullptr, nullptr,
        RenderMode::exportImage };
    const CompositionLayout designLayout
        = CompositionRenderer::layout(exportInputs, CompositionRenderer::layout(exportInputs, {}).designSize);
    const auto exportedAt = [&](QPointF unit) {
        return exported.pixelColor(
            QPointF(unit.x() * exported.width(), unit.y() * exported.height()).toPoint());
    };
    EXPECT_EQ(exportedAt(shape.position), QColor(230, 26, 26)); // the rectangle's fill
    const QRectF exportedFrame = ShapeLayerView::frame(shape, designLayout);
    // A point of the handle's disc just outside the frame's corner.
    const QPointF onHandle = ShapeLayerView::resizeHandle(exportedFrame).center + QPointF(8, 8);
    ASSERT_FALSE(exportedFrame.adjusted(-2, -2, 2, 2).contains(onHandle));
    const QColor atHandle = exported.pixelColor(onHandle.toPoint());
    EXPECT_NE(atHandle, QColor(255, 149, 0)); // no orange resize handle
    EXPECT_EQ(atHandle, QColor(236, 238, 242)); // the screenshot shows there
    const QRectF note
        = TextAnnotationView::metrics(*findLayer<TextLayer>(document, textID), designLayout).box;
    EXPECT_LT(exported.pixelColor(QPointF(note.left() + 4, note.center().y()).toPoint()).lightness(), 60);
}

INSTANTIATE_TEST_SUITE_P(Zoom, CanvasLayersX11Test, ::testing::Values(0.6, 1.0));

} // namespace
} // namespace glimplet
