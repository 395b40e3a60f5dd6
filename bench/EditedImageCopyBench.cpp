// Copying the edited picture of a 1920 × 1080 capture, as the copy button does it: the export render at
// scale 2 (2400 × 1350 pixels with a gradient backdrop, a shadow and twelve annotation layers), its PNG
// encoding and the write to the clipboard. The budget is 250 ms. Run it pinned to one core (taskset -c 0).

#include "BenchEditorLook.h"
#include "BenchSupport.h"
#include "capture/encoding/CapturePNGEncoder.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditedImageExporter.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/pasteboard/ClipboardPasteboard.h"

namespace glimplet::bench {
namespace {

void BM_CopyEditedImage(benchmark::State& state)
{
    UserDefaults defaults { QString() };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    applyGradientAndShadow(document);
    for (int i = 0; i < 6; ++i)
        document.addArrow(QPointF(0.1 + 0.13 * i, 0.7), QPointF(0.2 + 0.13 * i, 0.55), std::nullopt);
    for (int i = 0; i < 6; ++i)
        document.addText(QPointF(0.15 + 0.14 * i, 0.2));
    const QImage capture = screenLikePage(1920, 1080);
    ClipboardPasteboard pasteboard;
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto image = EditedImageExporter::render(document, capture, QSizeF(1920, 1080));
        const auto png
            = image ? CapturePNGEncoder::encode(*image, EditedImageExporter::outputScale) : std::nullopt;
        if (!png) {
            state.SkipWithError("the render or the encoding failed");
            break;
        }
        PasteboardItem item;
        item.set(PasteboardType::png, *png);
        benchmark::DoNotOptimize(pasteboard.replaceContents(item));
        bytes = png->size();
    }
    state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_CopyEditedImage)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The encoding alone, of the same 2400 × 1350 picture, to tell the two halves apart.
void BM_EncodeEditedPng(benchmark::State& state)
{
    UserDefaults defaults { QString() };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    const auto image = EditedImageExporter::render(document, screenLikePage(1920, 1080), QSizeF(1920, 1080));
    for (auto _ : state)
        benchmark::DoNotOptimize(CapturePNGEncoder::encode(*image, EditedImageExporter::outputScale));
}
BENCHMARK(BM_EncodeEditedPng)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace glimplet::bench

int main(int argc, char** argv)
{
    return glimplet::bench::runBenchmarks(argc, argv);
}
