// The redaction review in the sidebar: scan, count, confirm and the sharing gate, with a scripted detector
// and with the on-device detector on a drawn screenshot.
#include "editor/canvas/render/CompositionRenderer.h"
#include "editor/panels/sections/RedactionSection.h"
#include "editor/window/OnDeviceRedactionDetector.h"
#include "support/DrawnFace.h"
#include "support/PanelHarness.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Builds one region for the scripted settings. The default rect is in fractions of the screenshot,
// the same units the scan test compares mask covers in, and `enabled` defaults to true, so in the
// count test only the last face is switched off.
RedactionRegion region(RedactionCategory category, QRectF rect = { 0.1, 0.1, 0.2, 0.1 }, bool enabled = true)
{
    RedactionRegion made;
    made.rect = rect;
    made.category = category;
    made.enabled = enabled;
    return made;
}

// Counts how often a feature was recorded. The tests use it to check that a successful scan or a
// confirm is counted once and that a failed scan adds nothing.
int countOf(const QList<UsageFeature>& features, UsageFeature feature)
{
    return int(features.count(feature));
}

// Each test starts with a fresh PanelHarness whose inspector is open on the redaction section. The
// constructor runs before the test body, so section() already returns that section when the first
// check runs.
class RedactionInspectorTest : public ::testing::Test {
protected:
    RedactionInspectorTest() { showRedactionInspector(panel); }

    static void showRedactionInspector(PanelHarness& page)
    {
        page.model->update([](EditorViewState& s) {
            s.showsRedactionInspector = true;
            s.inspectorOpen = true;
        });
    }
    // Returns an empty string while the status label is hidden. This lets a test tell a hidden
    // line from a visible one: before any scan and during a scan it reads empty.
    static QString status(const PanelHarness& page)
    {
        QLabel* line = page.control<QLabel>(QStringLiteral("redactionStatus"));
        return line->isVisibleTo(page.section()) ? line->text() : QString();
    }
    // Copies the document's settings, lets the lambda change the copy, then writes the whole value
    // back with setRedaction. The section's labels and buttons are checked right after each call,
    // so every change goes through the document setter.
    void setRedaction(const std::function<void(RedactionSettings&)>& change)
    {
        RedactionSettings redaction = panel.document.redaction();
        change(redaction);
        panel.document.setRedaction(redaction);
    }

    PanelHarness panel;
};

TEST_F(RedactionInspectorTest, theCountFollowsTheCoverRuleAndEveryScopeOrOptionVoidsTheReview)
{
    // Seven regions: one per category plus a disabled face. Under the default scope the disabled
    // face and the text region are left out, so the count is 7 − 2 = 5.
    setRedaction([](RedactionSettings& r) {
        r.regions = { region(RedactionCategory::face), region(RedactionCategory::personal),
            region(RedactionCategory::number), region(RedactionCategory::personalNumber),
            region(RedactionCategory::text), region(RedactionCategory::manual),
            region(RedactionCategory::face, {}, false) };
        r.scanned = true;
        r.showingRedacted = true;
    });
    EXPECT_EQ(panel.section()->title(), QStringLiteral("Redaction"));
    EXPECT_EQ(status(panel), QStringLiteral("5 active covers")); // face, personal, number, both, manual

    // Pairs a switch's name with the status expected after turning it off. The steps add up,
    // because each switch stays off: 5 → 4 drops the number region, 4 → 2 drops personal and
    // personal-number, and 2 → 1 drops the face, leaving the manual cover.
    struct Step {
        const char* control;
        const char* status;
    };
    const Step steps[] = {
        { "Numbers", "4 active covers" }, // numbers off: personal-number still counts through personal
        { "Personal info", "2 active covers" },
        { "Faces", "1 active covers" },
    };
    for (const Step& step : steps) {
        // Marks the review done before each toggle, so the check below shows that this toggle
        // cleared it, not an earlier one.
        setRedaction([](RedactionSettings& r) { r.reviewed = true; });
        panel.control<CheckToggle>(QString::fromUtf8(step.control))->toggle();
        EXPECT_EQ(status(panel), QString::fromUtf8(step.status)) << step.control;
        EXPECT_FALSE(panel.document.redaction().reviewed) << step.control;
    }

    // All text and faces: whole lines and faces, the finer text covers neither counted nor drawn; the
    // switches keep their values while hidden.
    setRedaction([](RedactionSettings& r) { r.reviewed = true; });
    // Index 1 of the scope control sets `everything` and voids the review. The count no longer
    // follows the three switches turned off above: it is 3 rather than 1. It must also equal the
    // number of covers makeMask produces, so the status line and the drawn mask agree.
    panel.control<SegmentedControl>(QStringLiteral("Scan scope"))->choose(1);
    EXPECT_TRUE(panel.document.redaction().everything);
    EXPECT_FALSE(panel.document.redaction().reviewed);
    EXPECT_EQ(status(panel), QStringLiteral("3 active covers"));
    EXPECT_EQ(
        activeCoverCount(panel.document.redaction()), panel.document.redaction().makeMask().covers.size());
    EXPECT_FALSE(panel.control<CheckToggle>(QStringLiteral("Faces"))->isVisibleTo(panel.section()));
    // Back on index 0 the hidden switches still hold their off values, so the count returns to 1.
    panel.control<SegmentedControl>(QStringLiteral("Scan scope"))->choose(0);
    EXPECT_EQ(status(panel), QStringLiteral("1 active covers"));

    // With no regions left, the status turns from a count into a warning.
    setRedaction([](RedactionSettings& r) { r.regions = {}; });
    EXPECT_EQ(
        status(panel), QStringLiteral("No covers are active. Check the image yourself before sharing."));
}

TEST_F(RedactionInspectorTest, confirmIsOfferedOnlyForAScannedRedactedViewAndOpensTheSharingGate)
{
    QPushButton* confirm = panel.button(QStringLiteral("Confirm redactions"));
    CheckToggle* editing = panel.control<CheckToggle>(QStringLiteral("Edit covers on canvas"));
    // Before any scan the confirm button is disabled, the status line is hidden and the scan
    // button offers the first scan.
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_TRUE(status(panel).isEmpty());
    EXPECT_EQ(panel.button(QStringLiteral("scanButton"))->text(), QStringLiteral("Scan screenshot"));

    // Scanned but showing the original: confirm and cover editing stay disabled, and the sharing
    // check passes because no redacted view is shown.
    setRedaction([](RedactionSettings& r) { r.scanned = true; });
    EXPECT_FALSE(confirm->isEnabled()); // the unredacted view
    EXPECT_FALSE(editing->isEnabled());
    EXPECT_TRUE(panel.model->checkRedactionsReviewed()); // the unredacted view always passes
    EXPECT_EQ(
        panel.control<QLabel>(QStringLiteral("viewingTitle"))->text(), QStringLiteral("Viewing original"));

    setRedaction([](RedactionSettings& r) { r.showingRedacted = true; });
    EXPECT_EQ(
        panel.control<QLabel>(QStringLiteral("viewingTitle"))->text(), QStringLiteral("Viewing redacted"));
    EXPECT_EQ(panel.button(QStringLiteral("scanButton"))->text(), QStringLiteral("Scan again"));
    // Once the redacted view is on, cover editing can be switched on. The failed check that
    // follows raises the review notice and routes the sidebar to the redaction section.
    editing->toggle();
    EXPECT_TRUE(panel.model->state().editingRedactionCovers);
    EXPECT_FALSE(panel.model->checkRedactionsReviewed());
    EXPECT_TRUE(panel.model->state().showingRedactionReviewNotice);
    EXPECT_EQ(panel.sidebar->route()->kind, InspectorSectionKind::redaction);

    ASSERT_TRUE(confirm->isEnabled());
    // Confirm sets `reviewed`, ends cover editing, hides the notice and disables itself. It
    // records `confirmed` exactly once.
    confirm->click();
    EXPECT_TRUE(panel.document.redaction().reviewed);
    EXPECT_FALSE(panel.model->state().editingRedactionCovers);
    EXPECT_FALSE(panel.model->state().showingRedactionReviewNotice);
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_TRUE(panel.model->checkRedactionsReviewed());
    EXPECT_EQ(countOf(panel.editor.usage.features(), UsageFeature::confirmed), 1);
}

TEST_F(RedactionInspectorTest, aScanRunsAloneKeepsCoversDrawnMeanwhileAndReportsAFailure)
{
    // The scripted detector will return one face in the lower right. The document starts with a
    // personal region and a manual region.
    panel.editor.detector.regions = { region(RedactionCategory::face, { 0.5, 0.5, 0.2, 0.2 }) };
    setRedaction([](RedactionSettings& r) {
        r.regions = { region(RedactionCategory::personal), region(RedactionCategory::manual) };
    });
    // Closing the gate holds the detector inside its scan, so the busy state can be checked.
    // hasWaiting() turns true once the scan has reached the detector.
    panel.editor.detector.gate.close();
    panel.model->appear(); // loads the raster, then the first scan of a never-scanned page
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return panel.editor.detector.gate.hasWaiting(); }));
    EXPECT_TRUE(panel.model->state().redactionBusy);
    QPushButton* scan = panel.button(QStringLiteral("scanButton"));
    EXPECT_FALSE(scan->isEnabled());
    EXPECT_TRUE(panel.control<QLabel>(QStringLiteral("scanningLabel"))->isVisibleTo(panel.section()));
    EXPECT_TRUE(status(panel).isEmpty());

    // A second request while busy is refused; `scans` staying at 1 below proves it.
    panel.model->startRedactionScan(); // refused while one runs
    RedactionRegion drawn = region(RedactionCategory::manual, { 0.7, 0.7, 0.1, 0.1 });
    // A cover drawn while the scan runs must survive the merge of the scan result.
    setRedaction([&](RedactionSettings& r) { r.regions.append(drawn); });
    panel.editor.detector.gate.open();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return !panel.model->state().redactionBusy; }));
    EXPECT_EQ(panel.editor.detector.scans, 1);

    const RedactionSettings redaction = panel.document.redaction();
    // After the merge there are three regions in this order: the earlier manual cover, the cover
    // drawn during the scan, and the detected face. The earlier personal region is gone.
    ASSERT_EQ(redaction.regions.size(), 3);
    EXPECT_EQ(redaction.regions[0].category, RedactionCategory::manual);
    EXPECT_EQ(redaction.regions[1].id, drawn.id);
    EXPECT_EQ(redaction.regions[2].category, RedactionCategory::face);
    EXPECT_TRUE(redaction.scanned);
    EXPECT_EQ(status(panel), QStringLiteral("3 active covers"));
    EXPECT_TRUE(scan->isEnabled());
    EXPECT_EQ(countOf(panel.editor.usage.features(), UsageFeature::scan), 1);

    // On a failed scan the status reports the failure and the document equals the saved copy. The
    // scan count stays 1, so only successful scans are counted.
    panel.editor.detector.failure = QStringLiteral("no faces today");
    scan->click();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return !panel.model->state().redactionBusy; }));
    EXPECT_EQ(status(panel), QStringLiteral("Detection failed. Try scanning again."));
    EXPECT_EQ(panel.document.redaction(), redaction);
    EXPECT_EQ(countOf(panel.editor.usage.features(), UsageFeature::scan), 1);
}

TEST_F(RedactionInspectorTest, aScanWritesOnlyThePageItScannedAndAClosedPageTakesNothing)
{
    // This page was scanned before, so it starts no scan of its own.
    setRedaction([](RedactionSettings& r) { r.scanned = true; });
    // A second page with its own detector and document. `panel` is already scanned, so its
    // appear() starts no scan: its detector count stays 0 and its regions stay empty, while the
    // other page receives its one text region.
    PanelHarness scanned;
    panel.editor.detector.gate.close();
    scanned.editor.detector.regions = { region(RedactionCategory::text) };
    scanned.editor.detector.gate.close();
    scanned.model->appear();
    panel.model->appear();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return scanned.editor.detector.gate.hasWaiting(); }));
    scanned.editor.detector.gate.open();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return scanned.document.redaction().scanned; }));
    EXPECT_EQ(scanned.document.redaction().regions.size(), 1);
    EXPECT_TRUE(panel.document.redaction().regions.isEmpty());
    EXPECT_EQ(panel.editor.detector.scans, 0);

    // A page that goes away mid-scan: its result is dropped, nothing else is written, nothing breaks.
    PanelHarness closing;
    closing.editor.detector.regions = { region(RedactionCategory::face) };
    closing.editor.detector.gate.close();
    closing.model->appear();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return closing.editor.detector.gate.hasWaiting(); }));
    // The sidebar and model are destroyed while the detector is still held. Opening the gate
    // afterwards, then waiting for the thread pool and processing events, lets any delivery of the
    // result run before the checks.
    closing.sidebar.reset();
    closing.model.reset();
    closing.editor.detector.gate.open();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(closing.document.redaction().regions.isEmpty());
    EXPECT_FALSE(closing.document.redaction().scanned);
}

// A mail window drawn as a screenshot: an address, a phone number and a contact's photo among plain text.
struct MailScreenshot {
    // The rendered screenshot, plus the pixel box of each drawn part for the coverage and export
    // checks.
    QImage image;
    QRectF email, phone, plain, face;
};

MailScreenshot drawMailScreenshot()
{
    MailScreenshot shot;
    shot.image = QImage(1280, 720, QImage::Format_RGB32);
    shot.image.fill(QColor(250, 250, 252));
    shot.image.setDotsPerMeterX(2835);
    shot.image.setDotsPerMeterY(2835);
    QPainter painter(&shot.image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    const QFontMetricsF metrics(font);
    // Draws a line at x = 48 on the given baseline and returns the box of `part` within it. Left
    // is 48 plus the advance of the text before `part`, top is baseline − ascent, width is the
    // advance of `part` and height is the font height.
    auto write = [&](double baseline, const QString& line, const QString& part) {
        painter.drawText(QPointF(48, baseline), line);
        const double left = 48 + metrics.horizontalAdvance(line.left(line.indexOf(part)));
        return QRectF(left, baseline - metrics.ascent(), metrics.horizontalAdvance(part), metrics.height());
    };
    shot.email
        = write(110, QStringLiteral("From: jane.doe@example.com"), QStringLiteral("jane.doe@example.com"));
    shot.plain
        = write(174, QStringLiteral("Quarterly figures are attached below."), QStringLiteral("Quarterly"));
    shot.phone
        = write(238, QStringLiteral("Call me on 650-253-0000 after lunch"), QStringLiteral("650-253-0000"));
    // The face is drawn into a 280 × 280 square to the right of the text.
    shot.face = QRectF(860, 150, 280, 280);
    drawFace(painter, shot.face);
    return shot;
}

TEST(RedactionInspectorScan, coversAnAddressANumberAndAFaceInTheExportAndConfirmOpensCopying)
{
    const MailScreenshot shot = drawMailScreenshot();
    OnDeviceRedactionDetector detector;
    EditorHarness files;
    const QString path = files.folder.filePath(QStringLiteral("mail.png"));
    ASSERT_TRUE(shot.image.save(path, "PNG"));
    const QSizeF size = shot.image.size();
    // A page on the saved file using the on-device detector; the wait below allows up to 120
    // seconds for the scan.
    PanelHarness page(path, size, detector);
    page.model->update([](EditorViewState& s) { s.showsRedactionInspector = true; });
    page.model->appear();
    ASSERT_TRUE(EditorHarness::waitUntil(
        [&] { return page.document.redaction().scanned && !page.model->state().redactionBusy; },
        std::chrono::seconds(120)));

    const RedactionSettings found = page.document.redaction();
    // At least three covers, for the address, the number and the face; the detector may find more.
    const qsizetype count = activeCoverCount(found);
    EXPECT_GE(count, 3);
    QLabel* line = page.control<QLabel>(QStringLiteral("redactionStatus"));
    EXPECT_EQ(line->text(), QStringLiteral("%1 active covers").arg(count));
    const QList<QRectF> covers = found.makeMask().covers;
    // Maps a drawn box's centre into fractions of the image and asks whether any mask cover holds
    // it. For example, the face centre (1000, 290) becomes (1000/1280, 290/720) = (0.78125,
    // 0.4028).
    auto covered = [&](const QRectF& drawn) {
        const QPointF centre(drawn.center().x() / size.width(), drawn.center().y() / size.height());
        return std::any_of(covers.begin(), covers.end(), [&](const QRectF& c) { return c.contains(centre); });
    };
    EXPECT_TRUE(covered(shot.email));
    EXPECT_TRUE(covered(shot.phone));
    EXPECT_TRUE(covered(shot.face));
    EXPECT_FALSE(covered(shot.plain));

    // The export with the redacted view on draws every cover black over the screenshot.
    RedactionSettings redacted = found;
    redacted.showingRedacted = true;
    page.document.setRedaction(redacted);
    // Renders the export at scale 1 from the fallback source image. layout() gives the frame where
    // the screenshot lands in the exported image, which may differ in size from the screenshot.
    const std::optional<QImage> source = CompositionRenderer::fallbackImage(page.document, shot.image);
    ASSERT_TRUE(source);
    const CompositionInputs inputs { page.document, size, nullptr, &*source, RenderMode::exportImage };
    const std::optional<QImage> exported = CompositionRenderer::renderImage(inputs, 1);
    ASSERT_TRUE(exported);
    const QRectF frame = CompositionRenderer::layout(inputs, exported->size()).imageFrame;
    // The share of light pixels inside a drawn box, as exported.
    auto lightShare = [&](const QRectF& drawn) {
        const double sx = frame.width() / size.width();
        const double sy = frame.height() / size.height();
        const QRect box = QRectF(
            frame.x() + drawn.x() * sx, frame.y() + drawn.y() * sy, drawn.width() * sx, drawn.height() * sy)
                              .toAlignedRect()
                              .adjusted(2, 2, -2, -2);
        int light = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                light += exported->pixelColor(x, y).lightness() > 200 ? 1 : 0;
        }
        return double(light) / double(box.width() * box.height());
    };
    for (const QRectF& drawn : { shot.email, shot.phone, shot.face })
        EXPECT_LT(lightShare(drawn), 0.02);
    EXPECT_GT(lightShare(shot.plain), 0.5); // plain text stays readable

    // Copying waits for the review; Confirm opens it.
    EXPECT_FALSE(page.model->checkRedactionsReviewed());
    page.model->update([](EditorViewState& s) { s.showsRedactionInspector = true; });
    page.button(QStringLiteral("Confirm redactions"))->click();
    EXPECT_TRUE(page.model->checkRedactionsReviewed());
    const QList<UsageFeature> features = page.editor.usage.features();
    EXPECT_EQ(countOf(features, UsageFeature::scan), 1);
    EXPECT_EQ(countOf(features, UsageFeature::confirmed), 1);
}

} // namespace
} // namespace glimplet
