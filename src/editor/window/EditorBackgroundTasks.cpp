/*
 * Runs one page's background work: loading the source raster, rendering the redacted preview,
 * scanning for redactions and polling the character service. Each task is a coroutine that takes a
 * QPointer to this object and a stop token. Heavy work runs through QtConcurrent, and after each
 * await the task checks both before touching the model again. The preview and availability tasks
 * each have their own stop_source, which is stopped and replaced when a new task starts, so only
 * the newest one publishes. Nothing runs until start() is called.
 */
#include "editor/window/EditorBackgroundTasks.h"

#include "analytics/UsageRecorder.h"
#include "editor/model/EditorDocument.h"
#include "editor/window/EditorCharacterService.h"
#include "editor/window/EditorRasterLoader.h"
#include "editor/window/EditorRedactionDetector.h"
#include "editor/window/EditorViewModel.h"
#include "platform/async/CancellableSleep.h"

#include <QCoroFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace glimplet {

namespace {
using OptionalRaster = std::optional<ScreenshotEditorRaster>;
using DetectionResult = std::expected<QList<RedactionRegion>, QString>;
} // namespace

// Signals that arrive before start() are ignored by the restart methods, because m_started is
// still false.
EditorBackgroundTasks::EditorBackgroundTasks(EditorViewModel& model)
    : m_model(model)
{
    // The preview follows the covers, which depend on both the document and the loaded raster.
    connect(&model, &EditorViewModel::stateChanged, this, [this] { restartPreviewIfMaskChanged(); });
    connect(&model.document(), &EditorDocument::redactionChanged, this,
        [this] { restartPreviewIfMaskChanged(); });
    connect(&model.services().characters, &EditorCharacterService::availabilityChanged, this,
        [this] { restartAvailabilityIfReasonChanged(); });
}

// Tasks still running see their token stopped, or self turned null, at their next check and return
// without writing.
EditorBackgroundTasks::~EditorBackgroundTasks()
{
    m_lifetime.request_stop();
    m_preview.request_stop();
    m_availability.request_stop();
}

void EditorBackgroundTasks::start()
{
    if (m_started)
        return;
    m_started = true;
    loadSourceRaster(this, m_lifetime.get_token());
    restartPreviewIfMaskChanged(true);
    restartAvailabilityIfReasonChanged(true);
}

// Restarts only when the computed covers differ from those of the running task; force skips that
// comparison for the first run.
void EditorBackgroundTasks::restartPreviewIfMaskChanged(bool force)
{
    if (!m_started)
        return;
    std::optional<ScreenshotRedactionMask> mask = m_model.computeRedactionMask();
    if (!force && mask == m_previewMask)
        return;
    m_previewMask = std::move(mask);
    // The old source is stopped before it is replaced, so a task already holding its token drops
    // its result.
    m_preview.request_stop();
    m_preview = std::stop_source();
    refreshRedactedPreview(this, m_preview.get_token());
}

// Follows the same pattern as the preview: a new check starts only when the published reason
// changes.
void EditorBackgroundTasks::restartAvailabilityIfReasonChanged(bool force)
{
    if (!m_started)
        return;
    std::optional<QString> reason = m_model.services().characters.availabilityReason();
    if (!force && reason == m_availabilityReason)
        return;
    m_availabilityReason = std::move(reason);
    m_availability.request_stop();
    m_availability = std::stop_source();
    checkCharacterServiceAvailability(this, m_availability.get_token());
}

QCoro::Task<> EditorBackgroundTasks::loadSourceRaster(
    QPointer<EditorBackgroundTasks> self, std::stop_token stop)
{
    // self is dereferenced only before the first await, while the caller still holds this object.
    EditorViewModel& model = self->m_model;
    model.services().analytics.record(UsageEvent::feature(UsageFeature::editorOpened));

    // The worker gets the loader and path by value and never touches the model off the main
    // thread.
    const EditorRasterLoader* loader = &model.services().rasters;
    const QString path = model.item().url.toLocalFile();
    QFuture<OptionalRaster> loading
        = QtConcurrent::run([loader, path, stop] { return loader->loadRaster(path, stop); });
    OptionalRaster raster = co_await loading;
    if (!self || stop.stop_requested())
        co_return;

    const bool failed = !raster;
    self->m_model.update([&](EditorViewState& state) {
        state.sourceRaster = std::move(raster);
        state.rasterLoadFailed = failed;
    });
    // self is checked again before scanning; the first scan starts here only for a page that was
    // never scanned.
    if (self && !self->m_model.document().redaction().scanned)
        self->startRedactionScan();
}

QCoro::Task<> EditorBackgroundTasks::refreshRedactedPreview(
    QPointer<EditorBackgroundTasks> self, std::stop_token stop)
{
    EditorViewModel& model = self->m_model;
    // The mask and source are read before the await; with either missing, any stale preview is
    // cleared and nothing is rendered.
    const std::optional<ScreenshotRedactionMask> mask = model.computeRedactionMask();
    const OptionalRaster& source = model.state().sourceRaster;
    if (!mask || !source) {
        if (model.state().redactedPreview)
            model.update([](EditorViewState& state) { state.redactedPreview.reset(); });
        co_return;
    }

    const EditorRasterLoader* loader = &model.services().rasters;
    QFuture<OptionalRaster> rendering
        = QtConcurrent::run([loader, image = source->image, covers = *mask, stop] {
              return loader->redactedRaster(image, covers, stop);
          });
    OptionalRaster raster = co_await rendering;
    if (!self || stop.stop_requested())
        co_return;

    // The covers may have changed while the raster was rendered; the task for the new covers makes the
    // preview then, and this result is dropped.
    if (self->m_model.computeRedactionMask() != mask)
        co_return;
    self->m_model.update([&](EditorViewState& state) {
        if (raster)
            state.redactedPreview = RedactedPreview { *mask, std::move(*raster) };
        else
            state.redactedPreview.reset();
    });
}

// Runs on the main thread; redactionBusy stops a second scan while one is running.
void EditorBackgroundTasks::startRedactionScan()
{
    const EditorViewState& state = m_model.state();
    if (state.redactionBusy)
        return;
    // A request that comes while the raster is still loading is dropped; loadSourceRaster starts
    // the scan itself once loading finishes, if the page was never scanned.
    if (!state.sourceRaster) {
        // A scan asked for before the raster has loaded is not queued.
        if (state.rasterLoadFailed)
            m_model.update([](EditorViewState& s) {
                s.redactionError = QStringLiteral("Could not open this screenshot.");
            });
        return;
    }
    m_model.update([](EditorViewState& s) {
        s.redactionBusy = true;
        s.redactionError.reset();
    });
    // The scan uses the lifetime token, so only the page going away calls it off, not a change of
    // covers.
    scanForRedactions(this, m_model.state().sourceRaster->image, m_lifetime.get_token());
}

QCoro::Task<> EditorBackgroundTasks::scanForRedactions(
    QPointer<EditorBackgroundTasks> self, QImage image, std::stop_token stop)
{
    const EditorRedactionDetector* detector = &self->m_model.services().redactionDetector;
    // Detection uses the detector's own pool when it has one, else Qt's global pool.
    QThreadPool* pool = detector->threadPool() ? detector->threadPool() : QThreadPool::globalInstance();
    QFuture<DetectionResult> detecting = QtConcurrent::run(
        pool, [detector, image = std::move(image), stop] { return detector->detect(image, stop); });
    const DetectionResult detected = co_await detecting;
    if (!self || stop.stop_requested())
        co_return;

    EditorViewModel& model = self->m_model;
    // On failure the existing covers stay untouched; only the error is shown and busy cleared.
    if (!detected) {
        model.update([](EditorViewState& state) {
            state.redactionError = QStringLiteral("Detection failed. Try scanning again.");
            state.redactionBusy = false;
        });
        co_return;
    }
    // Covers drawn by hand while the scan ran are read now, so they survive.
    EditorDocument& document = model.document();
    RedactionSettings redaction = document.redaction();
    QList<RedactionRegion> regions;
    for (const RedactionRegion& region : redaction.regions) {
        if (region.category == RedactionCategory::manual)
            regions.append(region);
    }
    // Earlier detected covers are replaced: with 2 manual and 3 detected covers before and 4 found
    // now, the page ends with 6.
    regions.append(*detected);
    redaction.regions = regions;
    // Each setRedaction is followed by a fresh read of document.redaction(), so the next change
    // starts from what the document now holds.
    document.setRedaction(redaction);
    redaction = document.redaction();
    redaction.scanned = true;
    document.setRedaction(redaction);
    redaction = document.redaction();
    // A new scan result counts as not yet reviewed, whatever was reviewed before.
    redaction.reviewed = false;
    document.setRedaction(redaction);
    model.services().analytics.record(UsageEvent::feature(UsageFeature::scan));
    model.update([](EditorViewState& state) { state.redactionBusy = false; });
}

QCoro::Task<> EditorBackgroundTasks::checkCharacterServiceAvailability(
    QPointer<EditorBackgroundTasks> self, std::stop_token stop)
{
    EditorCharacterService& characters = self->m_model.services().characters;
    Timer& timer = self->m_model.services().timer;
    // The loop ends when the service is available, when the sleep is cut short, or when the task
    // is called off; otherwise it asks again every availabilityRecheck (20 seconds).
    for (;;) {
        if (characters.checksAvailability()) {
            // A request already under way still publishes its answer; only this loop stops.
            QCoro::Task<> check = characters.refreshAvailability();
            co_await check;
        }
        // The awaited refresh may outlive this object, so self and the token are checked before
        // reading the service's answer.
        if (!self || stop.stop_requested())
            co_return;
        if (characters.isAvailable())
            co_return;
        // A named awaiter: g++ 12 mishandles temporaries in a co_await expression.
        CancellableSleep sleep(timer, availabilityRecheck, stop);
        // A false result means the sleep was cut short by the stop token.
        const bool slept = co_await sleep;
        if (!slept || !self || stop.stop_requested())
            co_return;
    }
}

} // namespace glimplet
