// Opening a capture in the editor: the time from making the window to its first frame that shows the
// screenshot (1920 × 1080, target ≤ 150 ms), and what a very large capture (10000 × 3000, tiled) costs
// the main thread while it loads: the longest stretch in which the event loop could not run (target
// ≤ 50 ms), measured with a 1 ms heartbeat timer. Runs offscreen:
//
//   build/bench/bench_EditorOpenBench
#include "BenchSupport.h"
#include "analytics/UsageRecorder.h"
#include "core/AppSettings.h"
#include "editor/canvas/CompositionView.h"
#include "editor/model/EditorProjectStore.h"
#include "editor/model/MacRecipeLibrary.h"
#include "editor/window/EditorCharacterService.h"
#include "editor/window/EditorRedactionDetector.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/EditorWindowController.h"
#include "platform/dialogs/DialogFilePanels.h"
#include "platform/pasteboard/ClipboardPasteboard.h"
#include "platform/vision/TesseractTextRecognizer.h"
#include "editor/window/FileRasterLoader.h"
#include "platform/async/Clock.h"
#include "platform/async/Timer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dialogs/AlertPresenter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>

using namespace glimplet;

namespace {

class NoUsage final : public UsageRecorder {
public:
    void record(const UsageEvent&) override { }
    bool isEnabled() const override { return false; }
};

class NoAlerts final : public AlertPresenter {
public:
    AlertResponse run(const Alert&, QWidget*) override { return {}; }
};

class NoCharacters final : public EditorCharacterService {
public:
    bool checksAvailability() const override { return false; }
    QCoro::Task<> refreshAvailability() override { co_return; }
    bool isAvailable() const override { return false; }
    std::optional<QString> availabilityReason() const override { return std::nullopt; }
    QCoro::Task<> deleteCharacter(QString) override { co_return; }
    QStringList savedCharacterIDs() const override { return {}; }
};

// The first scan that follows the load is measured on its own (RedactionScanBench); here it finds nothing.
class NoScans final : public EditorRedactionDetector {
public:
    std::expected<QList<RedactionRegion>, QString> detect(const QImage&, std::stop_token) const override
    {
        return QList<RedactionRegion> {};
    }
};

// An editor environment with the program's raster loader and real timers, and nothing else.
struct Editors {
    QTemporaryDir folder;
    UserDefaults defaults { QString() };
    MacRecipeLibrary recipes { folder.filePath(QStringLiteral("recipes")), defaults };
    NoUsage usage;
    NoAlerts alerts;
    FileRasterLoader rasters;
    NoScans detector;
    NoCharacters characters;
    TesseractTextRecognizer recognizer; // loads no engine until text is read
    EditorProjectStore store;
    AppSettings settings { defaults };

    EditorServices services()
    {
        return { usage, alerts, defaults, recipes, Timer::system(), rasters, detector, characters,
            Clock::system(), recognizer, ClipboardPasteboard::general(), DialogFilePanels::shared() };
    }
    CaptureItem write(const QString& name, const QImage& image)
    {
        const QString path = folder.filePath(name);
        image.save(path, "PNG");
        return { QUuid::createUuid(), QUrl::fromLocalFile(path), QDateTime::currentDateTimeUtc() };
    }
};

Editors& editors()
{
    static Editors shared;
    return shared;
}

// Shows the editor of `capture` and runs the event loop until its canvas has drawn the screenshot (or it
// failed); returns the controller for the caller to drop.
std::unique_ptr<EditorWindowController> openUntilFirstFrame(const CaptureItem& capture)
{
    Editors& e = editors();
    auto controller = std::make_unique<EditorWindowController>(
        capture, QList<CaptureItem> {}, e.settings, e.store, [](QUuid) {}, e.services());
    controller->showWindow();
    EditorView* view = controller->editorView();
    while (view->canvas().rasterFramesPainted() == 0 && !view->model().state().rasterLoadFailed)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return controller;
}

void BM_OpenToFirstFrame1920x1080(benchmark::State& state)
{
    const CaptureItem capture
        = editors().write(QStringLiteral("Screenshot 1920.png"), bench::screenLikePage(1920, 1080));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto controller = openUntilFirstFrame(capture);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(controller.get());
    }
}
BENCHMARK(BM_OpenToFirstFrame1920x1080)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TileRaster10000x3000(benchmark::State& state)
{
    const QImage image = bench::screenLikePage(10000, 3000);
    for (auto _ : state) {
        auto raster = ScreenshotEditorRaster::makeRasterTiles(image);
        benchmark::DoNotOptimize(raster);
    }
}
BENCHMARK(BM_TileRaster10000x3000)->Unit(benchmark::kMicrosecond);

// The longest stretch in which the main thread's event loop could not run a 1 ms timer, since it was
// started or last reset.
class Heartbeat {
public:
    Heartbeat()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, double(m_beat.nsecsElapsed()) / 1e6);
            m_beat.restart();
        });
        m_beat.start();
        m_timer.start();
    }
    void reset()
    {
        m_beat.restart();
        m_longest = 0;
    }
    double longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_beat;
    double m_longest = 0;
};

// Opens a 10000 × 3000 capture and reports the longest time the main thread went without running its
// event loop: in all (making the window, its first paint, the load), and from the window's first paint
// to the first frame with the tiled screenshot, which is what the load itself costs the main thread. The
// same measure over five seconds of an idle event loop comes first: on a loaded machine the scheduler alone
// leaves gaps, and a block is only the editor's as far as it exceeds that baseline.
void BM_OpenLargeCaptureMainThreadBlock(benchmark::State& state)
{
    const CaptureItem capture
        = editors().write(QStringLiteral("Tall 10000.png"), bench::screenLikePage(10000, 3000));
    double idleBaseline = 0;
    {
        Heartbeat idle;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        idleBaseline = idle.longestMs();
    }
    double worstBlock = 0;
    double worstBlockWhileLoading = 0;
    for (auto _ : state) {
        Heartbeat heartbeat;
        QElapsedTimer clock;
        clock.start();
        // Making the window is the one synchronous step; its cost counts as a block of its own.
        Editors& e = editors();
        auto controller = std::make_unique<EditorWindowController>(
            capture, QList<CaptureItem> {}, e.settings, e.store, [](QUuid) {}, e.services());
        const double construction = double(clock.nsecsElapsed()) / 1e6;
        controller->showWindow();
        // The window's first layout and paint, one block of its own, before the screenshot has loaded.
        while (!controller->window()->windowHandle() || !controller->window()->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        const double firstShow = heartbeat.longestMs();
        heartbeat.reset();
        EditorView* view = controller->editorView();
        while (view->canvas().rasterFramesPainted() == 0 && !view->model().state().rasterLoadFailed)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        worstBlock = std::max({ worstBlock, construction, firstShow, heartbeat.longestMs() });
        worstBlockWhileLoading = std::max(worstBlockWhileLoading, heartbeat.longestMs());
        if (!view->model().state().sourceRaster || view->model().state().sourceRaster->tiles.size() != 10)
            state.SkipWithError("the large capture was not loaded as ten tiles");
    }
    state.counters["maxMainThreadBlockMs"] = worstBlock;
    state.counters["maxBlockWhileLoadingMs"] = worstBlockWhileLoading;
    state.counters["idleBaselineMs"] = idleBaseline;
}
BENCHMARK(BM_OpenLargeCaptureMainThreadBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
