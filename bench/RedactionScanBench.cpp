// A redaction scan of a 1920 × 1080 screenshot full of text, against text recognition alone on the same
// image. The scan recognises the text once and adds face detection, the text rules, the phone-number
// finder and the name tagger; the ratio of the two is what those cost.
#include "BenchSupport.h"
#include "editor/model/redaction/RedactionDetector.h"
#include "platform/vision/CascadeFaceDetector.h"
#include "platform/vision/TesseractTextRecognizer.h"

namespace glimplet {
namespace {

void BM_TextRecognitionAlone1920x1080(benchmark::State& state)
{
    const QImage image = bench::mailScreenshot();
    (void)TesseractTextRecognizer::recognizeNow(image); // the engine of this thread starts once
    qsizetype lines = 0;
    for (auto _ : state) {
        const TextRecognitionResult result = TesseractTextRecognizer::recognizeNow(image);
        if (!result) {
            state.SkipWithError(result.error().message.toStdString().c_str());
            return;
        }
        lines = result->size();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_TextRecognitionAlone1920x1080)->Unit(benchmark::kMillisecond)->Iterations(3);

// The other large step of the scan, for reading the difference between the two above.
void BM_FaceDetectionAlone1920x1080(benchmark::State& state)
{
    const QImage image = bench::mailScreenshot();
    (void)CascadeFaceDetector::detectNow(image); // the cascades load once
    for (auto _ : state) {
        const FaceDetectionResult result = CascadeFaceDetector::detectNow(image);
        if (!result) {
            state.SkipWithError(result.error().message.toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_FaceDetectionAlone1920x1080)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RedactionScan1920x1080(benchmark::State& state)
{
    const QImage image = bench::mailScreenshot();
    const RedactionDetector detector(RedactionDetector::systemEngines());
    (void)detector.detectRedactionRegions(image); // engines, cascades and the name list load once
    qsizetype regions = 0;
    for (auto _ : state) {
        const RedactionDetectionResult result = detector.detectRedactionRegions(image);
        if (!result) {
            state.SkipWithError(result.error().message.toStdString().c_str());
            return;
        }
        regions = result->size();
    }
    state.counters["regions"] = double(regions);
}
BENCHMARK(BM_RedactionScan1920x1080)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace glimplet

int main(int argc, char** argv)
{
    return glimplet::bench::runBenchmarks(argc, argv);
}
