// How long the scrolling capture spends on one 1920×1080 screenshot: the motion search alone, and the whole
// step (search, cropping, PNG compression of the new rows and the preview). A capture keeps up with
// 15 screenshots a second when a step stays under 66.7 ms.
#include "BenchSupport.h"
#include "capture/encoding/ScrollingStitcher.h"
#include "capture/overlays/scrolling/ScrollingCaptureAccumulator.h"

#include <QTemporaryDir>

using namespace glimplet;

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;
constexpr int frameCount = 31;
// Near the largest scroll the motion search measures in a 1080-row frame (about 56 % of it: the frames
// must still share a quarter of their rows).
constexpr int largestStep = 576;

const QImage& page()
{
    static const QImage image
        = bench::screenLikePage(frameWidth, frameHeight + largestStep * (frameCount - 1));
    return image;
}

// The screen with the page scrolled by `step` rows `index` times: a view into the page, nothing copied.
QImage frame(int index, int step = 96)
{
    const QImage& tall = page();
    return QImage(
        tall.constScanLine(index * step), frameWidth, frameHeight, tall.bytesPerLine(), tall.format());
}

void motionSearch(benchmark::State& state)
{
    std::vector<QImage> frames;
    for (int i = 0; i < 8; ++i)
        frames.push_back(frame(i).copy());
    auto previous = ScrollingStitcher::prepare(frames[0]);
    int index = 1;
    for (auto _ : state) {
        auto current = ScrollingStitcher::prepare(frames[size_t(index)]);
        auto shift = ScrollingStitcher::fullResolutionShift(*previous, *current, frameHeight);
        benchmark::DoNotOptimize(shift);
        if (!shift || *shift != 96) {
            state.SkipWithError("wrong shift");
            break;
        }
        previous = current;
        index = index % 7 + 1;
        if (index == 1)
            previous = ScrollingStitcher::prepare(frames[0]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(motionSearch)->Name("stitcher/motion search per 1920x1080 frame")->Unit(benchmark::kMillisecond);

void accumulatorStep(benchmark::State& state)
{
    const int step = int(state.range(0));
    QTemporaryDir folder;
    ScrollingCaptureAccumulator::Stitch stitch(folder.filePath("bench.png"));
    if (!stitch.append(frame(0).copy())) {
        state.SkipWithError("first frame failed");
        return;
    }
    int index = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // A real screenshot is its own buffer, freshly grabbed.
        const QImage shot = frame(index, step).copy();
        state.ResumeTiming();
        auto result = stitch.append(shot);
        if (!result || result->thumbnail.isNull()) {
            state.SkipWithError("frame not accepted");
            break;
        }
        ++index;
    }
    state.SetItemsProcessed(state.iterations());
    stitch.discard();
}
BENCHMARK(accumulatorStep)
    ->Name("stitcher/whole step per 1920x1080 frame (search, crop, PNG, preview), rows scrolled")
    ->Arg(96)
    ->Arg(largestStep)
    ->Iterations(frameCount - 1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return glimplet::bench::runBenchmarks(argc, argv);
}
