// The streaming PNG writer against libpng doing the same work: the same 1920-pixel rows, zlib level 1, the
// Sub filter on every row, the default zlib strategy and 64 KiB compressor buffers, 50,000 rows each. Also
// reports how much the peak resident memory grew while writing them.
#include "BenchSupport.h"
#include "capture/encoding/ScrollingPNGWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <png.h>

using namespace glimplet;

namespace {

constexpr int width = 1920;
constexpr int stripHeight = 1000;
constexpr int strips = 50;

const QImage& strip()
{
    static const QImage image = bench::screenLikePage(width, stripHeight, 7);
    return image;
}

long statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

// Makes the peak resident size the current one, so that its growth can be read afterwards.
long resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    return statusKiB("VmHWM:");
}

void setCounters(benchmark::State& state, long peakBefore, const QString& file)
{
    state.SetBytesProcessed(state.iterations() * qint64(width) * stripHeight * 3);
    state.counters["peak_growth_KiB"] = double(statusKiB("VmHWM:") - peakBefore);
    state.counters["file_MiB"] = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
}

void ours(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("ours.png");
    strip();
    auto writer = ScrollingPNGWriter::create(width, path);
    if (!writer) {
        state.SkipWithError("cannot create");
        return;
    }
    const long peak = resetPeak();
    for (auto _ : state) {
        if (!(*writer)->append(strip())) {
            state.SkipWithError("append failed");
            break;
        }
    }
    if (!(*writer)->finish())
        state.SkipWithError("finish failed");
    setCounters(state, peak, path);
}
BENCHMARK(ours)->Name("png/ours 50,000 rows of 1920")->Iterations(strips)->Unit(benchmark::kMillisecond);

void libpng(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("libpng.png");
    strip();
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!file || !png || !info || setjmp(png_jmpbuf(png))) {
        state.SkipWithError("libpng failed");
        return;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_set_compression_buffer_size(png, 65536);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, width, stripHeight * strips, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    // The rows are the same 32-bit pixels the writer gets: blue, green, red and a byte to drop.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    const long peak = resetPeak();
    for (auto _ : state) {
        for (int y = 0; y < stripHeight; ++y)
            png_write_row(png, strip().constScanLine(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    setCounters(state, peak, path);
}
BENCHMARK(libpng)->Name("png/libpng 50,000 rows of 1920")->Iterations(strips)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return glimplet::bench::runBenchmarks(argc, argv);
}
