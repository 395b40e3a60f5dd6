// The composition renderer: a full canvas repaint of a 1920 × 1080 capture with a gradient backdrop and a
// shadow (cached rasters, as the canvas repaints; and the first paint, which computes them), and the export
// at scale 2 (the budgets are one 60 Hz frame and 200 ms); each with and without 20 annotation layers. And
// one frame of a layer drag on the canvas widget: the write of the moved layer and the repaint of the
// region it touched (the budget is one 60 Hz frame). Run it pinned to one core (taskset -c 0).

#include "BenchEditorLook.h"
#include "BenchSupport.h"
#include "editor/canvas/CompositionView.h"
#include "editor/canvas/layers/CanvasLayers.h"
#include "editor/canvas/layers/LayerScene.h"
#include "editor/canvas/render/CompositionCache.h"
#include "editor/canvas/render/CompositionRenderer.h"
#include "editor/canvas/render/ScreenshotEditorRaster.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/model/LayerAccess.h"
#include "platform/async/Clock.h"
#include "platform/defaults/UserDefaults.h"

#include <QPainter>

namespace glimplet::bench {
namespace {

struct Scene {
    UserDefaults defaults { QString() };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    QImage capture = screenLikePage(1920, 1080);
    ScreenshotEditorRaster raster = *ScreenshotEditorRaster::makeRasterTiles(capture);

    Scene()
    {
        applyGradientAndShadow(document);
        ImageAdjustments adjustments;
        adjustments.vignette = 0.3;
        document.setImageAdjustments(adjustments);
    }

    // Twenty annotation layers spread over the canvas: six shapes (one blur-filled), five arrows (two
    // curved), four texts, three loupes and two emoji stickers; one shape selected.
    void addLayers()
    {
        QList<ShapeLayer> shapes;
        const ShapeKind kinds[] = { ShapeKind::rectangle, ShapeKind::star, ShapeKind::speechBubble,
            ShapeKind::ellipse, ShapeKind::highlight, ShapeKind::roundedRectangle };
        for (int i = 0; i < 6; ++i) {
            ShapeLayer shape;
            shape.kind = kinds[i];
            shape.position = { 0.15 + 0.14 * i, 0.25 + 0.08 * (i % 3) };
            shape.size = { 0.1, 0.12 };
            shape.fillColor = { 1, 0.5, 0.1, 1 };
            shape.fillOpacity = i == 4 ? 0.35 : 0.2;
            shape.strokeColor = { 1, 0.5, 0.1, 1 };
            shape.lineWidth = 4;
            if (i == 5)
                shape.fillMode = ShapeFill::blur;
            shapes.append(shape);
        }
        document.setShapes(shapes);
        for (int i = 0; i < 5; ++i) {
            const QPointF start(0.1 + 0.17 * i, 0.7);
            const QPointF end = start + QPointF(0.12, -0.1);
            document.addArrow(
                start, end, i < 2 ? std::optional<QPointF>(start + QPointF(0.02, -0.12)) : std::nullopt);
        }
        for (int i = 0; i < 4; ++i)
            document.addText(QPointF(0.2 + 0.2 * i, 0.9));
        for (int i = 0; i < 3; ++i)
            document.addLoupe();
        QList<StickerLayer> stickers;
        for (int i = 0; i < 2; ++i) {
            StickerLayer sticker;
            sticker.text = QStringLiteral("★");
            sticker.position = { 0.85, 0.15 + 0.2 * i };
            sticker.size = 0.1;
            sticker.rotation = 15;
            stickers.append(sticker);
        }
        document.setStickers(stickers);
        document.setSelection(EditorSelection::shape(shapes.first().id));
    }

    CompositionInputs inputs(RenderMode mode)
    {
        return { document, QSizeF(1920, 1080), mode == RenderMode::interactive ? &raster : nullptr,
            mode == RenderMode::interactive ? nullptr : &capture, mode };
    }
};

// The canvas at about the size it has in a 1440-point wide window.
const QSizeF canvasView(1256, 721);

void BM_CanvasRepaint(benchmark::State& state)
{
    Scene scene;
    QImage target(canvasView.toSize(), QImage::Format_ARGB32_Premultiplied);
    CompositionCache cache;
    const bool cold = state.range(0) != 0;
    for (auto _ : state) {
        if (cold)
            cache = CompositionCache();
        QPainter painter(&target);
        CompositionRenderer::paint(painter, scene.inputs(RenderMode::interactive), canvasView, cache);
    }
}
BENCHMARK(BM_CanvasRepaint)->Arg(0)->Arg(1)->ArgNames({ "cold" })->Unit(benchmark::kMillisecond);

void BM_ExportAt2x(benchmark::State& state)
{
    Scene scene;
    if (state.range(0) != 0)
        scene.addLayers();
    for (auto _ : state)
        benchmark::DoNotOptimize(CompositionRenderer::renderImage(scene.inputs(RenderMode::exportImage), 2));
}
BENCHMARK(BM_ExportAt2x)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({ "layers" })
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The full repaint with the twenty layers drawn by their views, as the canvas draws them.
void BM_CanvasRepaintWithLayers(benchmark::State& state)
{
    Scene scene;
    scene.addLayers();
    QImage target(canvasView.toSize(), QImage::Format_ARGB32_Premultiplied);
    CompositionCache cache;
    LayerScene layerScene(scene.document, &scene.document, RenderMode::interactive);
    layerScene.raster = &scene.raster;
    layerScene.imageSize = QSizeF(1920, 1080);
    const CanvasLayers layers(layerScene);
    const QList<const CanvasElement*> drawn(layers.elements().begin(), layers.elements().end());
    for (auto _ : state) {
        QPainter painter(&target);
        CompositionRenderer::paint(
            painter, scene.inputs(RenderMode::interactive), canvasView, cache, drawn, &layerScene);
    }
    state.counters["layers"] = double(drawn.size());
}
BENCHMARK(BM_CanvasRepaintWithLayers)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

class SteadyClock final : public Clock {
public:
    SteadyTime now() const override
    {
        return SteadyTime(std::chrono::steady_clock::now().time_since_epoch());
    }
    QDateTime wallNow() const override { return QDateTime::currentDateTimeUtc(); }
};

// One frame of dragging a shape across the canvas widget: the write and the repaint it causes.
void BM_LayerDragFrame(benchmark::State& state)
{
    Scene scene;
    scene.addLayers();
    SteadyClock clock;
    CompositionView view(scene.document, clock);
    view.setImageSize(QSizeF(1920, 1080));
    view.setRaster(scene.raster);
    view.resize(canvasView.toSize() + QSize(56, 56));
    view.show();
    QCoreApplication::processEvents();
    view.repaint(); // the rasters are cached from here on, as they are while a user drags
    ShapeLayer shape = scene.document.shapes().first();
    const int framesBefore = view.rasterFramesPainted();
    double step = 0.002;
    for (auto _ : state) {
        shape.position.rx() += step;
        if (shape.position.x() > 0.8 || shape.position.x() < 0.2)
            step = -step;
        updateLayer(scene.document, shape);
        QCoreApplication::processEvents(); // the repaint of the touched region
    }
    state.counters["paints_per_frame"] = double(view.rasterFramesPainted() - framesBefore)
        / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_LayerDragFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace glimplet::bench

int main(int argc, char** argv)
{
    return glimplet::bench::runBenchmarks(argc, argv);
}
