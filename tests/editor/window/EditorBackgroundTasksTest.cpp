/*
 * Drives the editor page's background work through a harness of fakes: raster loading, the
 * redaction scan, the redacted preview and the loop that checks whether the character service is
 * available. Gates on the fake raster loader, renderer and detector hold a job until the test
 * opens them, so each test can act while work is in flight, and a fake timer moves the
 * availability loop forward without waiting. Each test opens a view model over a capture written
 * to the harness folder, calls appear(), and then reads the page's state, the document's redaction
 * settings and the fakes' counters.
 */
#include "editor/window/EditorBackgroundTasks.h"

#include "core/AppSettings.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditorViewModel.h"
#include "support/EditorHarness.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

// A redaction region with the given unit rectangle and category, all other fields left at their
// defaults.
RedactionRegion region(QRectF rect, RedactionCategory category)
{
    RedactionRegion made;
    made.rect = rect;
    made.category = category;
    return made;
}

class EditorBackgroundTasksTest : public ::testing::Test {
protected:
    // The character service starts non-remote; the availability tests set it themselves.
    EditorBackgroundTasksTest() { harness.characters.remote = false; }

    // A page's view model over a capture (a 200 × 100 white PNG unless given another file).
    EditorViewModel& open(std::optional<QString> path = std::nullopt)
    {
        // A fresh model replaces any earlier one, so a test can open several pages in turn; the
        // page size passed is 200 × 100 whatever file is given.
        if (!path)
            path = harness.writeCapture(QStringLiteral("page.png"), QSize(200, 100), Qt::white);
        model = std::make_unique<EditorViewModel>(
            harness.services(), harness.captureItem(*path), QSizeF(200, 100), document, settings);
        return *model;
    }
    bool waitForRaster()
    {
        // Ends on either outcome, so the failure tests can wait with it too.
        return EditorHarness::waitUntil(
            [&] { return model->state().sourceRaster || model->state().rasterLoadFailed; });
    }
    void setRedaction(const std::function<void(RedactionSettings&)>& change)
    {
        // Copies the settings, applies the change and sets them back whole.
        RedactionSettings redaction = document.redaction();
        change(redaction);
        document.setRedaction(redaction);
    }

    EditorHarness harness;
    AppSettings settings { harness.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults) };
    std::unique_ptr<EditorViewModel> model;
};

TEST_F(EditorBackgroundTasksTest, AFreshPageLoadsItsRasterThenRunsItsFirstScan)
{
    const RedactionRegion manual = region(QRectF(0.7, 0.7, 0.1, 0.1), RedactionCategory::manual);
    const RedactionRegion oldFace = region(QRectF(0.0, 0.0, 0.1, 0.1), RedactionCategory::face);
    setRedaction([&](RedactionSettings& r) {
        r.regions = { oldFace, manual };
        r.reviewed = true;
    });
    harness.detector.regions = { region(QRectF(0.1, 0.2, 0.3, 0.1), RedactionCategory::personal) };
    // With the detector held, the scan stays busy, so its state can be checked mid-run.
    harness.detector.gate.close();

    EditorViewModel& page = open();
    // The second appear starts nothing new: one raster load and one editorOpened record follow.
    page.appear();
    page.appear();
    ASSERT_TRUE(waitForRaster());
    EXPECT_FALSE(page.state().rasterLoadFailed);
    EXPECT_EQ(page.state().sourceRaster->image.size(), QSize(200, 100));
    EXPECT_EQ(harness.rasters.loads, 1);
    EXPECT_EQ(harness.usage.features(), QList<UsageFeature> { UsageFeature::editorOpened });
    EXPECT_TRUE(page.state().redactionBusy);
    EXPECT_TRUE(EditorHarness::waitUntil([&] { return harness.detector.gate.hasWaiting(); }));

    harness.detector.gate.open();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return !page.state().redactionBusy; }));
    const RedactionSettings redaction = document.redaction();
    // The earlier face cover is replaced by what the scan found, the manual cover is kept ahead of
    // it, and the new results clear reviewed.
    ASSERT_EQ(redaction.regions.size(), 2);
    EXPECT_EQ(redaction.regions[0], manual) << "hand-drawn covers stay, first";
    EXPECT_EQ(redaction.regions[1], harness.detector.regions[0]);
    EXPECT_TRUE(redaction.scanned);
    EXPECT_FALSE(redaction.reviewed);
    EXPECT_FALSE(page.state().redactionError);
    EXPECT_EQ(harness.detector.lastImageSize, QSize(200, 100));
    EXPECT_EQ(
        harness.usage.features(), (QList<UsageFeature> { UsageFeature::editorOpened, UsageFeature::scan }));
}

TEST_F(EditorBackgroundTasksTest, AScannedPageIsNotScannedAgainOnOpen)
{
    // Already scanned: opening loads the raster but never calls the detector.
    setRedaction([](RedactionSettings& r) { r.scanned = true; });
    EditorViewModel& page = open();
    page.appear();
    ASSERT_TRUE(waitForRaster());
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.state().redactionBusy);
    EXPECT_EQ(harness.detector.scans, 0);
}

TEST_F(EditorBackgroundTasksTest, AnUnreadableCaptureOpensTheFailureStateAndNoScan)
{
    const QString truncated = harness.folder.filePath(QStringLiteral("cut.png"));
    {
        QFile whole(harness.writeCapture(QStringLiteral("whole.png"), QSize(400, 300)));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile cut(truncated);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        // The first 300 bytes of a 400 × 300 capture make a file that exists but cannot be
        // decoded; the missing path covers the other failure.
        cut.write(whole.readAll().left(300));
    }
    for (const QString& path : { truncated, harness.folder.filePath(QStringLiteral("missing.png")) }) {
        SCOPED_TRACE(path.toStdString());
        EditorViewModel& page = open(path);
        page.appear();
        ASSERT_TRUE(waitForRaster());
        EXPECT_TRUE(page.state().rasterLoadFailed);
        EXPECT_FALSE(page.state().sourceRaster);
        EXPECT_FALSE(page.state().redactionBusy);
        EXPECT_FALSE(page.previewRaster());

        // A scan requested after a failed load reports the error at once instead of going busy.
        page.startRedactionScan();
        EXPECT_EQ(page.state().redactionError, QStringLiteral("Could not open this screenshot."));
        EXPECT_FALSE(page.state().redactionBusy);
    }
    EXPECT_EQ(harness.detector.scans, 0);
}

TEST_F(EditorBackgroundTasksTest, AScanBeforeTheRasterIsNotQueuedAndAFailedScanSaysSo)
{
    harness.rasters.loadGate.close();
    EditorViewModel& page = open();
    // Marked as scanned so that the raster's arrival does not start a scan by itself.
    setRedaction([](RedactionSettings& r) { r.scanned = true; });
    page.appear();
    // Before the raster exists the request is dropped and sets no error.
    page.startRedactionScan();
    EXPECT_FALSE(page.state().redactionBusy);
    EXPECT_FALSE(page.state().redactionError);
    harness.rasters.loadGate.open();
    ASSERT_TRUE(waitForRaster());

    harness.detector.failure = QStringLiteral("boom");
    harness.detector.gate.close();
    const RedactionSettings before = document.redaction();
    page.startRedactionScan();
    EXPECT_TRUE(page.state().redactionBusy);
    page.startRedactionScan(); // refused while one runs
    harness.detector.gate.open();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return !page.state().redactionBusy; }));
    EXPECT_EQ(harness.detector.scans, 1);
    EXPECT_EQ(page.state().redactionError, QStringLiteral("Detection failed. Try scanning again."));
    // A failed scan leaves the redaction settings exactly as they were.
    EXPECT_EQ(document.redaction(), before);
}

TEST_F(EditorBackgroundTasksTest, ClosingDuringTheLoadWritesNothingAndStartsNoScan)
{
    harness.rasters.loadGate.close();
    EditorViewModel& page = open();
    page.appear();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return harness.rasters.loadGate.hasWaiting(); }));
    // The page is destroyed while the loader is held inside its job.
    model.reset();
    harness.rasters.loadGate.open();
    // The worker finishes and its result finds no page.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    EXPECT_EQ(harness.detector.scans, 0);
    EXPECT_FALSE(document.redaction().scanned);
}

TEST_F(EditorBackgroundTasksTest, ThePreviewFollowsTheCoversAndNeverShowsAStaleOne)
{
    const RedactionRegion cover = region(QRectF(0, 0, 0.5, 1), RedactionCategory::manual);
    setRedaction([&](RedactionSettings& r) {
        r.scanned = true;
        r.regions = { cover };
        r.showingRedacted = true;
    });
    harness.rasters.loadGate.close();
    EditorViewModel& page = open();
    page.appear();
    // Redacted view on before the raster: no covers yet, no preview, no unredacted raster either.
    EXPECT_FALSE(page.computeRedactionMask());
    EXPECT_FALSE(page.previewRaster());
    harness.rasters.loadGate.open();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return page.previewRaster().has_value(); }));
    QImage shown = page.previewRaster()->image;
    // The cover is the left half: x 20 of 200 lies inside it, x 180 outside.
    EXPECT_EQ(shown.pixelColor(20, 50), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(180, 50), QColor(Qt::white));

    // A cover edited while a render runs: the canvas shows nothing until the render for the new covers.
    harness.rasters.renderGate.close();
    const int rendersBefore = harness.rasters.renders;
    setRedaction([&](RedactionSettings& r) { r.regions[0].rect = QRectF(0.5, 0, 0.5, 1); });
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return harness.rasters.renderGate.hasWaiting(); }));
    // This second edit arrives while the render for the first is held; once that render is
    // released, only the render for the newest covers is shown, so at least two renders run.
    setRedaction([&](RedactionSettings& r) { r.regions[0].rect = QRectF(0.5, 0, 0.5, 0.5); });
    EXPECT_FALSE(page.previewRaster());
    harness.rasters.renderGate.open();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return page.previewRaster().has_value(); }));
    EXPECT_EQ(page.state().redactedPreview->mask.covers, QList<QRectF> { QRectF(0.5, 0, 0.5, 0.5) });
    shown = page.previewRaster()->image;
    // The new cover is the top right quarter: (180, 20) is covered, (180, 80) and (20, 20) are
    // not.
    EXPECT_EQ(shown.pixelColor(180, 20), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(180, 80), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::white));
    EXPECT_GE(harness.rasters.renders - rendersBefore, 2);

    // Turning the redacted view off shows the source raster and drops the preview.
    setRedaction([](RedactionSettings& r) { r.showingRedacted = false; });
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return !page.state().redactedPreview; }));
    EXPECT_EQ(page.previewRaster()->image.pixelColor(180, 20), QColor(Qt::white));
}

TEST_F(EditorBackgroundTasksTest, AvailabilityIsCheckedUntilAvailableAndAgainAtOnceWhenTheReasonChanges)
{
    harness.characters.remote = true;
    harness.characters.current = { false, QStringLiteral("unconfigured") };
    harness.characters.answers
        = { FakeCharacterService::connectionFailure(), FakeCharacterService::connectionFailure(),
              { false, QStringLiteral("rate_limit") }, { true, std::nullopt } };
    EditorViewModel& page = open();
    page.appear();
    // A failure changes the reason to "connection", which starts a fresh check at once.
    EXPECT_EQ(harness.characters.checks, 2);
    // The wait between checks is 20 s: one millisecond short of it, nothing runs.
    harness.timer.advance(19'999ms);
    EXPECT_EQ(harness.characters.checks, 2);
    harness.timer.advance(1ms);
    // "rate_limit" is a new reason, checked again at once; that answer (available, no reason) is new
    // again, and the fresh run finds the service available and ends.
    EXPECT_EQ(harness.characters.checks, 5);
    EXPECT_TRUE(harness.characters.isAvailable());
    // Once the service is available nothing is scheduled, however far the timer runs.
    harness.timer.advance(60s);
    EXPECT_EQ(harness.characters.checks, 5);
    EXPECT_EQ(harness.timer.pendingCount(), 0);
}

TEST_F(EditorBackgroundTasksTest, AvailabilityKeepsItsRhythmAndStopsWithThePage)
{
    harness.characters.remote = true;
    harness.characters.current = { false, QStringLiteral("service_unavailable") };
    EditorViewModel& page = open();
    page.appear();
    EXPECT_EQ(harness.characters.checks, 1);
    // An unchanged reason keeps the 20 s rhythm: one check at appear and one at each wake.
    harness.timer.advance(20s);
    harness.timer.advance(20s);
    EXPECT_EQ(harness.characters.checks, 3);
    // Destroying the page cancels the pending wake.
    model.reset();
    harness.timer.advance(60s);
    EXPECT_EQ(harness.characters.checks, 3);
    EXPECT_EQ(harness.timer.pendingCount(), 0);
}

TEST_F(EditorBackgroundTasksTest, AnotherGeneratorIsNeverAskedButTheLoopKeepsWaiting)
{
    harness.characters.remote = false;
    EditorViewModel& page = open();
    page.appear();
    harness.timer.advance(60s);
    EXPECT_EQ(harness.characters.checks, 0);
    // One wake stays scheduled, waiting for availability to arrive by other means.
    EXPECT_EQ(harness.timer.pendingCount(), 1);
    // Once the availability turns up by other means the loop ends at its next wake.
    harness.characters.current = { true, std::nullopt };
    harness.timer.advance(20s);
    EXPECT_EQ(harness.timer.pendingCount(), 0);
}

} // namespace
} // namespace glimplet
