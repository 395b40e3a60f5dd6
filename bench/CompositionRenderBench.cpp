// The composition renderer: a full canvas repaint of a 1920 × 1080 capture with a gradient backdrop and a
// shadow (cached rasters, as the canvas repaints; and the first paint, which computes them), and the export
// at scale 2 (the budgets are one 60 Hz frame and 200 ms).

#include "BenchSupport.h"
#include "editor/canvas/render/CompositionCache.h"
#include "editor/canvas/render/CompositionRenderer.h"
#include "editor/canvas/render/ScreenshotEditorRaster.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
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
        document.setBackgroundMode(BackgroundMode::gradient);
        document.setBackgroundGradientStops(
            { { {}, { 0.98, 0.75, 0.25, 1 }, 0 }, { {}, { 0.47, 0.32, 0.84, 1 }, 1 } });
        ScreenshotShadow shadow;
        shadow.isEnabled = true;
        document.setShadow(shadow);
        ImageAdjustments adjustments;
        adjustments.vignette = 0.3;
        document.setImageAdjustments(adjustments);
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
    for (auto _ : state)
        benchmark::DoNotOptimize(CompositionRenderer::renderImage(scene.inputs(RenderMode::exportImage), 2));
}
BENCHMARK(BM_ExportAt2x)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace glimplet::bench

int main(int argc, char** argv)
{
    return glimplet::bench::runBenchmarks(argc, argv);
}
