// Frames per second of the quick-GIF writer: 1280×720 (the recorder's largest frame) with a window moving
// over a still desktop, and with the whole picture changing every frame (a scrolling page), plus 1920×1080
// with everything changing. Keeping up with a 15 fps stream needs 15 frames per second on one core.
#include "BenchSupport.h"
#include "capture/encoding/QuickGIFEncoder.h"

#include <QPainter>
#include <QTemporaryDir>

using namespace glimplet;

namespace {

QByteArray pixelsOf(const QImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

// Frames of a recording; `everything` scrolls the page under the whole frame, otherwise a window moves.
std::vector<QByteArray> recording(QSize size, bool everything, int count)
{
    const QImage page = bench::screenLikePage(size.width(), size.height() + count * 24, 3);
    const QImage window = bench::screenLikePage(420, 300, 4);
    std::vector<QByteArray> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame = page.copy(0, everything ? i * 24 : 0, size.width(), size.height());
        if (!everything)
            QPainter(&frame).drawImage(100 + i * 9, 120 + i * 4, window);
        frames.push_back(pixelsOf(frame));
    }
    return frames;
}

void encode(benchmark::State& state, QSize size, bool everything)
{
    constexpr int count = 40;
    const std::vector<QByteArray> frames = recording(size, everything, count);
    QTemporaryDir folder;
    qputenv("TMPDIR", folder.path().toLocal8Bit());
    std::unique_ptr<QuickGIFEncoder> encoder;
    int index = 0;
    double time = 0;
    for (auto _ : state) {
        if (index % count == 0) {
            state.PauseTiming();
            encoder = std::move(*QuickGIFEncoder::create(size.width(), size.height()));
            time = 0;
            state.ResumeTiming();
        }
        if (!encoder->append(frames[size_t(index % count)], time)) {
            state.SkipWithError("append failed");
            break;
        }
        time += 1.0 / 15;
        ++index;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(encode, moving window 1280x720, QSize(1280, 720), false)
    ->Name("gif/1280x720 moving window")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encode, everything 1280x720, QSize(1280, 720), true)
    ->Name("gif/1280x720 every pixel changing")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(encode, everything 1920x1080, QSize(1920, 1080), true)
    ->Name("gif/1920x1080 every pixel changing")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return glimplet::bench::runBenchmarks(argc, argv);
}
