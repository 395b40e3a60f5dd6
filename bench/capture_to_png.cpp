// A full-display capture of a busy 1920×1080 screen to a PNG file: our whole road (grab, conversion,
// encoding, writing into the captures folder) against "grab + libpng at zlib level 1 with the Sub filter"
// written with stdio, and the file against libpng's default compression. Needs an X server (DISPLAY), on
// which it shows the busy screen in a window of its own; scripts/test's Xvfb or any other will do:
//
//   Xvfb :77 -screen 0 1920x1080x24 & DISPLAY=:77 build/bench/bench_capture_to_png
#include "capture/encoding/CaptureFile.h"
#include "capture/encoding/CapturePNGEncoder.h"
#include "platform/x11/DisplayRegistry.h"
#include "platform/x11/X11ScreenSource.h"

#include <QApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <png.h>

using namespace glimplet;

namespace {

// A desktop-like screen: a title bar, a sidebar, many lines of text, buttons, gradients and a photo-like
// area (smooth shapes with fine grain).
QImage busyScreen(QSize size)
{
    // The screen starts as one flat colour in RGB32; the header gradient then covers the top 56
    // rows, running left to right, and the sidebar gradient covers the left 320 columns below it,
    // running top to bottom.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(246, 247, 250));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient header(0, 0, size.width(), 0);
    header.setColorAt(0, QColor(32, 58, 140));
    header.setColorAt(1, QColor(220, 110, 50));
    painter.fillRect(0, 0, size.width(), 56, header);
    QLinearGradient sidebar(0, 56, 0, size.height());
    sidebar.setColorAt(0, QColor(236, 238, 244));
    sidebar.setColorAt(1, QColor(196, 204, 224));
    painter.fillRect(0, 56, 320, size.height() - 56, sidebar);

    // A fixed seed draws the same words and grain on every run, so each benchmark captures the
    // same picture and file sizes can be compared.
    QRandomGenerator random(2024);
    const QStringList words { "capture", "window", "display", "the", "screen", "image", "folder", "library",
        "label", "selection", "region", "pointer", "frame", "opacity", "of", "and", "settings", "export" };
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 36));
    // Sidebar lines come every 24 rows from y 90, stopping 10 rows above the bottom edge; the
    // label is y / 24 in integer division, so the first line reads "Item 3".
    for (int y = 90; y < size.height() - 10; y += 24)
        painter.drawText(
            20, y, QStringLiteral("Item %1 · %2").arg(y / 24).arg(words[int(random.bounded(words.size()))]));
    // Body text starts at x 352, to the right of the 320-pixel sidebar, with a line every 19 rows.
    for (int y = 96; y < size.height() - 20; y += 19) {
        QString line;
        // The bound draws a new number on each pass, so a line gets between 11 and 16 words, and
        // these extra draws shift every later random value.
        for (int w = 0; w < 11 + int(random.bounded(6)); ++w)
            line += words[int(random.bounded(words.size()))] + QLatin1Char(' ');
        painter.drawText(352, y, line);
    }
    // Six buttons sit 70 rows above the bottom edge, 130 pixels apart from x 360; the last one
    // spans x 1010 to 1126.
    for (int i = 0; i < 6; ++i) {
        const QRectF button(360 + i * 130, size.height() - 70, 116, 40);
        painter.setBrush(QColor(120, 90, 235));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(button, 10, 10);
        painter.setPen(Qt::white);
        painter.drawText(button, Qt::AlignCenter, QStringLiteral("Action %1").arg(i + 1));
    }

    // The photo: smooth light and colour with a little grain, as a camera picture has.
    const QRect photo(1100, 300, 760, 560);
    QImage picture(photo.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // sin times cos stays within -1 to 1, so v stays within 0.2 to 0.8. At x = y = 0, v is
            // 0.5, which gives red 145, green 120 and blue 130 before the grain of -3 to +3 is
            // added.
            const double v = 0.5 + 0.3 * std::sin(x * 0.011 + y * 0.006) * std::cos(y * 0.017 - x * 0.003);
            const int grain = int(random.bounded(7)) - 3;
            row[x] = qRgb(std::clamp(int(60 + 170 * v) + grain, 0, 255),
                std::clamp(int(90 + 120 * v * v) + grain, 0, 255),
                std::clamp(int(200 - 140 * v) + grain, 0, 255));
        }
    }
    painter.drawImage(photo.topLeft(), picture);
    return image;
}

// A frameless top-level window that bypasses the window manager and stays on top, so the captured
// display shows the busy picture and nothing else.
class BusyWindow : public QWidget {
public:
    explicit BusyWindow(QImage picture)
        : QWidget(
            nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
        , m_picture(std::move(picture))
    { }

protected:
    // The picture is drawn unscaled at the window's origin.
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, m_picture); }

private:
    QImage m_picture;
};

X11ScreenSource* screenSource()
{
    // The source is created on the first call and kept for the rest of the process; main makes
    // that first call, so every grab reuses the same source.
    static std::unique_ptr<X11ScreenSource> source = X11ScreenSource::create();
    return source.get();
}

QImage grab()
{
    // The first display in the registry is captured at its full pixel size.
    const ShareableDisplay display = DisplayRegistry::displays().front();
    const ContentFilter filter = ContentFilter::display(display);
    const ScreenshotConfiguration configuration { display.pixelFrame.width(), display.pixelFrame.height(),
        std::nullopt, true };
    // waitFor blocks until the capture coroutine finishes. A failed capture stops the whole
    // program through qFatal instead of skipping one benchmark.
    auto image = QCoro::waitFor(screenSource()->captureImage(filter, configuration));
    if (!image)
        qFatal("The screen could not be read: %s", qPrintable(image.error().message));
    return *image;
}

// Our encoder alone on 1, 2 or all (0) cores.
void ourEncoding(benchmark::State& state)
{
    // The grab happens once, outside the timed loop, so only encoding is measured. The range
    // argument is 1, 2 or 0, as registered below.
    const QImage image = grab();
    const int threads = int(state.range(0));
    double size = 0;
    for (auto _ : state) {
        const auto png = CapturePNGEncoder::encode(image, 1, threads);
        if (!png)
            state.SkipWithError("encoding failed");
        size = double(png->size());
    }
    state.counters["file_KiB"] = size / 1024;
}

struct Measured {
    double milliseconds = 0;
    double bytes = 0;
};
// Filled under the keys "ours", "baseline" and "default" by the three benchmarks that write files;
// main compares these values after every benchmark has run.
std::map<std::string, Measured> results;

double since(QElapsedTimer& timer)
{
    // Converts nanoseconds to milliseconds, so 2,500,000 ns becomes 2.5. The timer keeps running,
    // so each phase calls start() before its own section.
    return double(timer.nsecsElapsed()) / 1e6;
}

// Our road, from the request to the file in the captures folder, phase by phase.
void ours(benchmark::State& state)
{
    // The folder and anything left in it are removed when it goes out of scope at the end of the
    // benchmark.
    QTemporaryDir folder;
    double grabbing = 0, converting = 0, encoding = 0, writing = 0, size = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = grab();
        grabbing += since(timer);
        timer.start();
        // The image as the encoder reads it (the server's 24-bit pixels are Qt's RGB32 already).
        const QImage rgb
            = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
        converting += since(timer);
        timer.start();
        const auto png = CapturePNGEncoder::encode(rgb, 1);
        encoding += since(timer);
        if (!png)
            state.SkipWithError("encoding failed");
        timer.start();
        // writePNG's own path: staged, flushed to the disk, moved to a free name.
        const auto written = writeCaptureFile(*png, folder.filePath(captureFileName()));
        writing += since(timer);
        if (!written)
            state.SkipWithError("writing failed");
        size = double(QFileInfo(*written).size());
        // Deleting each file keeps the folder from growing over many iterations.
        QFile::remove(*written);
    }
    // Each phase counter is a per-iteration average; for example, 2,000 ms of grabbing over 100
    // iterations gives a grab_ms of 20.
    const double n = double(state.iterations());
    state.counters["grab_ms"] = grabbing / n;
    state.counters["convert_ms"] = converting / n;
    state.counters["encode_ms"] = encoding / n;
    state.counters["write_ms"] = writing / n;
    state.counters["total_ms"] = (grabbing + converting + encoding + writing) / n;
    state.counters["file_KiB"] = size / 1024;
    // The total time and the last file size are saved for main's ratios.
    results["ours"] = { (grabbing + converting + encoding + writing) / n, size };
}

// libpng with the given zlib level and filters (-1: libpng's defaults), written with stdio.
size_t writeWithLibpng(const QImage& image, const QString& path, int level, int filters)
{
    // The function returns 0 on any failure and the written file size otherwise; callers treat 0
    // as failure.
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng reports errors by jumping back here, so the cleanup and
    // the 0 return happen at that point.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return 0;
    }
    png_init_io(png, file);
    // The file stores 8 bits per channel in RGB, three bytes a pixel; the filler setting below
    // drops the fourth byte of each input pixel.
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A value of -1 skips the setter and leaves libpng's default; libpngDefault passes -1 for both
    // settings.
    if (level >= 0)
        png_set_compression_level(png, level);
    if (filters >= 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_write_info(png, info);
    // Qt's RGB32 rows are B, G, R, X in memory on this machine.
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_set_bgr(png);
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // The file is closed before its size is read, so bytes still held in stdio's buffer are
    // counted.
    std::fclose(file);
    return size_t(QFileInfo(path).size());
}

// The baseline times the grab and the write as one span, with no split into phases; a returned
// size of 0 marks a libpng failure.
void grabAndLibpngLevel1Sub(benchmark::State& state)
{
    QTemporaryDir folder;
    double total = 0, size = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = grab();
        size = double(writeWithLibpng(image, folder.filePath("libpng.png"), 1, PNG_FILTER_SUB));
        total += since(timer);
        if (size == 0)
            state.SkipWithError("libpng failed");
    }
    state.counters["total_ms"] = total / double(state.iterations());
    state.counters["file_KiB"] = size / 1024;
    results["baseline"] = { total / double(state.iterations()), size };
}

void libpngDefault(benchmark::State& state)
{
    QTemporaryDir folder;
    // The image is grabbed once, so only the default-compression write is timed; its file size is
    // the reference for the size ratio.
    const QImage image = grab();
    double total = 0, size = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        size = double(writeWithLibpng(image, folder.filePath("default.png"), -1, -1));
        total += since(timer);
    }
    state.counters["encode_ms"] = total / double(state.iterations());
    state.counters["file_KiB"] = size / 1024;
    results["default"] = { total / double(state.iterations()), size };
}

} // namespace

// MinTime(3) keeps each full-path benchmark running for at least 3 seconds; libpngDefault is fixed
// at 5 iterations.
BENCHMARK(ours)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(ourEncoding)->Unit(benchmark::kMillisecond)->ArgName("threads")->Arg(1)->Arg(2)->Arg(0);
BENCHMARK(grabAndLibpngLevel1Sub)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(libpngDefault)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // DISPLAY is checked before QApplication is built, because the xcb platform cannot start
    // without an X server.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr,
            "bench_capture_to_png needs an X server: set DISPLAY (an Xvfb of 1920x1080x24 will do)\n");
        return 1;
    }
    // Forcing xcb puts Qt's window on the same X server that is captured.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    if (!screenSource()) {
        std::fprintf(stderr, "bench_capture_to_png: no X11 connection\n");
        return 1;
    }
    const ShareableDisplay display = DisplayRegistry::displays().front();
    BusyWindow window(busyScreen(display.pixelFrame.size()));
    window.setGeometry(display.frame.toRect());
    window.show();
    // Events are processed 20 ms at a time for up to 5 seconds, until the window is exposed on the
    // server.
    QDeadlineTimer deadline(5000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (deadline.hasExpired()) {
        std::fprintf(stderr, "bench_capture_to_png: the busy screen did not appear\n");
        return 1;
    }
    // Let it paint and reach the server.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();

    // QApplication has already removed its own options from argc and argv, so the benchmark
    // library parses only what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The ratios are printed only when all three file-writing benchmarks ran; a filter can leave
    // some out. For example, 130 ms for ours against 100 ms for the baseline prints 1.30.
    if (results.contains("ours") && results.contains("baseline") && results.contains("default")) {
        const double time = results["ours"].milliseconds / results["baseline"].milliseconds;
        const double size = results["ours"].bytes / results["default"].bytes;
        std::printf("\nwhole road / (grab + libpng level 1 Sub): %.2f (target at most 1.30)\n", time);
        std::printf("file / libpng default compression:        %.2f (target at most 1.10)\n", size);
    }
    return 0;
}
