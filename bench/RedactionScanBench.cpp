// A redaction scan of a 1920 × 1080 screenshot full of text, against text recognition alone on the same
// image. The scan recognises the text once and adds face detection, the text rules, the phone-number
// finder and the name tagger; the ratio of the two is what those cost. Face detection alone is measured
// beside them, for reading the difference.
#include "BenchSupport.h"
#include "editor/model/redaction/RedactionDetector.h"
#include "platform/vision/CascadeFaceDetector.h"
#include "platform/vision/TesseractTextRecognizer.h"

#include <chrono>
#include <vector>

namespace glimplet {
namespace {

// The three side by side in every round, so a busy machine slows all of them alike; the counters are each
// one's median time and the median of the rounds' ratios of the scan to the text step alone, on the clock
// and in the processor time the process spent (what a loaded machine changes least).
void BM_SideBySide1920x1080(benchmark::State& state)
{
    const QImage image = bench::mailScreenshot();
    const RedactionDetector detector(RedactionDetector::systemEngines());
    // Engines, cascades and the name list load once before the clock runs.
    (void)detector.detectRedactionRegions(image);

    std::vector<double> textTimes, faceTimes, scanTimes, ratios, cpuRatios;
    qsizetype lines = 0, regions = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = bench::processorMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const TextRecognitionResult text = TesseractTextRecognizer::recognizeNow(image);
        textTimes.push_back(bench::millisecondsSince(start));
        const double textCpu = bench::processorMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;

        start = std::chrono::steady_clock::now();
        const FaceDetectionResult faces = CascadeFaceDetector::detectNow(image);
        faceTimes.push_back(bench::millisecondsSince(start));

        start = std::chrono::steady_clock::now();
        cpuStart = bench::processorMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const RedactionDetectionResult scan = detector.detectRedactionRegions(image);
        scanTimes.push_back(bench::millisecondsSince(start));
        cpuRatios.push_back((bench::processorMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / textCpu);

        if (!text || !faces || !scan) {
            state.SkipWithError("an engine failed");
            return;
        }
        lines = text->size();
        regions = scan->size();
        ratios.push_back(scanTimes.back() / textTimes.back());
    }
    state.counters["textMs"] = bench::median(textTimes);
    state.counters["facesMs"] = bench::median(faceTimes);
    state.counters["scanMs"] = bench::median(scanTimes);
    state.counters["scanRatio"] = bench::median(ratios);
    state.counters["scanCpuRatio"] = bench::median(cpuRatios);
    state.counters["lines"] = double(lines);
    state.counters["regions"] = double(regions);
}
// Seven rounds: a loaded machine slows single rounds by a third and more; the median of seven holds.
BENCHMARK(BM_SideBySide1920x1080)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace
} // namespace glimplet

int main(int argc, char** argv)
{
    return glimplet::bench::runBenchmarks(argc, argv);
}
