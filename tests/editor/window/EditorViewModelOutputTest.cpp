/*
 * Tests for EditorViewModel's output paths. They cover copying the rendered PNG to the fake
 * pasteboard, saving to a Downloads folder under a name that never replaces an existing file, the
 * save panel, and the gate that refuses output while the redacted view awaits review. They also
 * cover toolbar status timing and copying recognized text. EditedImageFiles is tested directly as
 * well, including on full disks. The fixture points downloadsFolder at a folder inside the
 * harness's folder and removes padding, so every export is 2400 × 1800 pixels.
 */
#include "core/AppSettings.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditedImageFiles.h"
#include "editor/window/EditorViewModel.h"
#include "support/EditorHarness.h"
#include "support/FullDisk.h"
#include "support/RunTask.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

// Takes the services by value and replaces only downloadsFolder. The lambda captures the folder by
// value, so it outlives the argument.
EditorServices withDownloads(EditorServices services, const QString& folder)
{
    services.downloadsFolder = [folder] { return folder; };
    return services;
}

class EditorViewModelOutputTest : public ::testing::Test {
protected:
    // downloads is initialised before the model because it is declared first. The folder itself is
    // created in the body.
    EditorViewModelOutputTest()
        : downloads(harness.folder.filePath(QStringLiteral("Downloads")))
        , document(std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults))
        , model(withDownloads(harness.services(), downloads),
              harness.captureItem(harness.writeCapture(QStringLiteral("Shot.png"))), QSizeF(64, 48), document,
              settings)
    {
        QDir().mkpath(downloads);
        // No padding: a 64 × 48 point screenshot is drawn 1200 × 900 points, 2400 × 1800 pixels.
        document.setPadding(0);
    }

    // Always marks the capture as scanned, so only the showing, reviewed and busy flags vary
    // between cases.
    void setRedaction(bool showing, bool reviewed, bool busy = false)
    {
        RedactionSettings redaction = document.redaction();
        redaction.showingRedacted = showing;
        redaction.scanned = true;
        redaction.reviewed = reviewed;
        document.setRedaction(redaction);
        model.update([&](EditorViewState& state) { state.redactionBusy = busy; });
    }

    QStringList downloadedFiles() const
    {
        // Hidden files and name order are included so that a leftover staged file would show up in
        // the comparisons.
        return QDir(downloads).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    EditorHarness harness;
    QString downloads;
    AppSettings settings { harness.defaults };
    EditorDocument document;
    EditorViewModel model;
};

TEST_F(EditorViewModelOutputTest, SharingIsRefusedWhileTheRedactedViewAwaitsReview)
{
    struct Case {
        bool showing, reviewed, busy, passes;
    };
    // Output passes in the unredacted view, and in the redacted view only once it has been
    // reviewed and no scan is running.
    const Case cases[] = {
        { false, false, false, true }, // the unredacted view always passes
        { false, false, true, true }, { true, true, false, true }, { true, false, false, false },
        { true, true, true, false }, // a scan still runs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showing << c.reviewed << c.busy);
        setRedaction(c.showing, c.reviewed, c.busy);
        // The notice is reset for each case, so each case's expectation reflects only its own
        // attempts.
        model.update([](EditorViewState& state) { state.showingRedactionReviewNotice = false; });
        harness.pasteboard.contents.clear();
        const int before = int(downloadedFiles().size());

        model.copyEditedImage();
        model.saveToDownloads();
        model.chooseSaveLocation();

        EXPECT_EQ(!harness.pasteboard.contents.isEmpty(), c.passes);
        EXPECT_EQ(downloadedFiles().size() > before, c.passes);
        // A refusal shows the review notice and opens the redaction inspector instead of writing
        // anything.
        EXPECT_EQ(model.state().showingRedactionReviewNotice, !c.passes);
        if (!c.passes) {
            EXPECT_TRUE(model.state().showsRedactionInspector);
            EXPECT_TRUE(model.state().inspectorOpen);
        }
    }
}

TEST_F(EditorViewModelOutputTest, CopyPutsThePngOfTheExportOnThePasteboard)
{
    model.copyEditedImage();

    ASSERT_EQ(harness.pasteboard.contents.size(), 1);
    const PasteboardItem& item = harness.pasteboard.contents.first();
    // Exactly one type, image/png, is written, with pixels identical to renderEditedImage's
    // result.
    EXPECT_EQ(item.types(), QStringList { QStringLiteral("image/png") });
    const QImage copied = QImage::fromData(item.data(QStringLiteral("image/png")), "PNG");
    const std::optional<QImage> rendered = model.renderEditedImage();
    ASSERT_TRUE(rendered);
    EXPECT_EQ(copied.size(), QSize(2400, 1800));
    EXPECT_EQ(
        copied.convertToFormat(QImage::Format_ARGB32), rendered->convertToFormat(QImage::Format_ARGB32));
    // The pasteboard is cleared before the write, so no older content types remain beside the PNG.
    EXPECT_EQ(harness.pasteboard.calls, (QStringList { QStringLiteral("clear"), QStringLiteral("write") }));
    EXPECT_EQ(model.state().toolbarStatus, QStringLiteral("Copied"));
    EXPECT_EQ(harness.usage.features(), QList<UsageFeature> { UsageFeature::copy });
}

TEST_F(EditorViewModelOutputTest, RefusedPasteboardWriteShowsNothing)
{
    // When the pasteboard rejects the write, no "Copied" status appears and no usage is recorded.
    harness.pasteboard.acceptsWrites = false;
    model.copyEditedImage();
    EXPECT_FALSE(model.state().toolbarStatus);
    EXPECT_TRUE(harness.usage.features().isEmpty());
}

TEST_F(EditorViewModelOutputTest, DownloadsNeverReplaceAFile)
{
    QFile existing(QDir(downloads).filePath(QStringLiteral("Shot — Edited 2.png")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();

    // The first save takes the unnumbered name. The second skips the existing "2" and takes "3".
    model.saveToDownloads();
    model.saveToDownloads();

    // Sorted by name, a space (0x20) comes before '.' (0x2E), so the numbered names list before
    // "Shot — Edited.png".
    EXPECT_EQ(downloadedFiles(),
        (QStringList { QStringLiteral("Shot — Edited 2.png"), QStringLiteral("Shot — Edited 3.png"),
            QStringLiteral("Shot — Edited.png") }));
    existing.open(QIODevice::ReadOnly);
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
    EXPECT_EQ(
        QImage(QDir(downloads).filePath(QStringLiteral("Shot — Edited 3.png"))).size(), QSize(2400, 1800));
    EXPECT_EQ(model.state().toolbarStatus, QStringLiteral("Saved to Downloads"));
    EXPECT_EQ(
        harness.usage.features(), (QList<UsageFeature> { UsageFeature::download, UsageFeature::download }));
    EXPECT_TRUE(harness.filePanels.saveRequests.isEmpty());
}

TEST_F(EditorViewModelOutputTest, NumberedNamesStopAtTheLimitAndLeaveNothingBehind)
{
    // Numbers 1 to 3 are taken, so with a limit of 3 there is no free name left.
    for (int attempt : { 1, 2, 3 }) {
        QFile taken(
            QDir(downloads).filePath(EditedImageFiles::numberedName(QStringLiteral("A — Edited"), attempt)));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    const FileResult<QString> full
        = EditedImageFiles::writeUnderFreeName(downloads, QStringLiteral("A — Edited"), "png", 3);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().kind, FileError::Kind::Exists);
    const FileResult<QString> fourth
        = EditedImageFiles::writeUnderFreeName(downloads, QStringLiteral("A — Edited"), "png", 4);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(QFileInfo(*fourth).fileName(), QStringLiteral("A — Edited 4.png"));
    // Three taken files plus the new fourth, and no temporary file left from staging.
    EXPECT_EQ(downloadedFiles().size(), 4); // no staged file left
}

class EditedImageFilesOnAFullDisk : public test::FullDiskTest { };

TEST_P(EditedImageFilesOnAFullDisk, AFailedWriteLeavesNoFileBehind)
{
    // The 256 KiB payload cannot fit on the full disk. The limit of 999 keeps the failure from
    // being a naming failure.
    ASSERT_TRUE(disk.makeFull());
    const FileResult<QString> written = EditedImageFiles::writeUnderFreeName(
        disk.path(), QStringLiteral("Shot — Edited"), QByteArray(256 * 1024, 'x'), 999);
    // Room is made before the asserts, so the disk is freed even if an assert ends the test early.
    disk.makeRoom();
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().kind, FileError::Kind::Exists);
    EXPECT_TRUE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// One test instance for each full-disk kind, named by FullDisk::testName.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EditedImageFilesOnAFullDisk, testing::ValuesIn(test::FullDisk::kinds()), test::FullDisk::testName);

TEST_F(EditorViewModelOutputTest, UnwritableDownloadsOpenTheSavePanelThere)
{
    const QString missing = harness.folder.filePath(QStringLiteral("nowhere"));
    EditorViewModel elsewhere(
        withDownloads(harness.services(), missing), model.item(), QSizeF(64, 48), document, settings);
    // The missing Downloads folder cannot be written, so saving falls back to the save panel aimed
    // at it. No answer is queued, so the panel is cancelled.
    elsewhere.saveToDownloads();

    ASSERT_EQ(harness.filePanels.saveRequests.size(), 1);
    const SavePanelOptions& panel = harness.filePanels.saveRequests.first();
    EXPECT_EQ(panel.directory, missing);
    EXPECT_EQ(panel.proposedName, QStringLiteral("Shot — Edited.png"));
    EXPECT_EQ(panel.allowedTypes, QStringList { QStringLiteral("image/png") });
    EXPECT_FALSE(elsewhere.state().toolbarStatus); // cancelled: nothing reported
}

TEST_F(EditorViewModelOutputTest, SavePanelWritesRemembersTheFolderOrReportsTheError)
{
    settings.setExportDirectoryPath(harness.folder.path());
    const QString chosen = QDir(downloads).filePath(QStringLiteral("mine.png"));

    // Cancelled: the panel opened at the remembered export folder and nothing was reported.
    harness.filePanels.saveAnswers.push_back(std::nullopt); // cancelled
    model.chooseSaveLocation();
    EXPECT_EQ(harness.filePanels.saveRequests.last().directory, harness.folder.path());
    EXPECT_FALSE(model.state().toolbarStatus);

    // A path in a nonexistent folder fails. It shows one alert and leaves the remembered folder
    // unchanged.
    harness.filePanels.saveAnswers.push_back(harness.folder.filePath(QStringLiteral("gone/x.png")));
    model.chooseSaveLocation();
    ASSERT_EQ(harness.alerts.shown.size(), 1);
    EXPECT_EQ(settings.exportDirectoryPath(), harness.folder.path());
    EXPECT_FALSE(model.state().toolbarStatus);

    harness.filePanels.saveAnswers.push_back(chosen);
    model.chooseSaveLocation();
    EXPECT_EQ(QImage(chosen).size(), QSize(2400, 1800));
    // Only a successful save remembers the folder of the chosen file.
    EXPECT_EQ(settings.exportDirectoryPath(), downloads);
    EXPECT_EQ(model.state().toolbarStatus, QStringLiteral("Saved"));
    EXPECT_EQ(harness.usage.features(), QList<UsageFeature> { UsageFeature::save });
}

TEST_F(EditorViewModelOutputTest, NewerStatusRestartsTheClear)
{
    model.showToolbarStatus(QStringLiteral("Copied"));
    harness.timer.advance(1000ms);
    // A newer status restarts the clear. It still shows 1000 ms after "Saved" and has gone by 1450
    // ms.
    model.showToolbarStatus(QStringLiteral("Saved"));
    harness.timer.advance(1000ms);
    EXPECT_EQ(model.state().toolbarStatus, QStringLiteral("Saved"));
    harness.timer.advance(450ms);
    EXPECT_FALSE(model.state().toolbarStatus);
}

TEST_F(EditorViewModelOutputTest, CopyAllTextReadsOnceAndShowsTheCheckmark)
{
    harness.recognizer.setLines({ QStringLiteral("Mail grace@example.com") });
    model.copyAllRecognizedText();
    // Recognition runs asynchronously, so the test waits for the copy to finish.
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return model.state().didCopyRecognizedText; }));

    EXPECT_EQ(harness.pasteboard.string(), QStringLiteral("Mail grace@example.com"));
    EXPECT_EQ(model.state().toolbarStatus, QStringLiteral("Copied"));
    ASSERT_EQ(model.state().recognizedItems.size(), 1);
    EXPECT_EQ(model.state().recognizedItems.first().rowTitle(), QStringLiteral("Email: grace@example.com"));
    // The copying flag stays set alongside the checkmark until the 1500 ms reset clears both.
    EXPECT_TRUE(model.state().isCopyingRecognizedText);
    harness.timer.advance(1500ms);
    EXPECT_FALSE(model.state().didCopyRecognizedText);
    EXPECT_FALSE(model.state().isCopyingRecognizedText);

    // The stored transcript is reused.
    model.copyAllRecognizedText();
    // The second copy reuses the stored transcript, so the recognizer has run only once.
    EXPECT_EQ(harness.recognizer.callCount(), 1);
}

TEST_F(EditorViewModelOutputTest, CopyAllTextCopiesNothingWhenTheViewChangedMeanwhile)
{
    harness.recognizer.setLines({ QStringLiteral("secret") });
    // hold keeps recognition pending so the view can switch to redacted before the result arrives.
    harness.recognizer.hold();
    model.copyAllRecognizedText();
    ASSERT_TRUE(model.state().isCopyingRecognizedText);
    setRedaction(true, true);
    harness.recognizer.release();
    // When the result arrives after the view changed, nothing is copied and no status is shown.
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return !model.state().isCopyingRecognizedText; }));
    EXPECT_TRUE(harness.pasteboard.contents.isEmpty());
    EXPECT_FALSE(model.state().toolbarStatus);
}

TEST_F(EditorViewModelOutputTest, FailedRecognitionReportsItsMessage)
{
    // No lines recognized counts as a failure, and its message is kept in textRecognitionError.
    harness.recognizer.setLines({});
    model.copyAllRecognizedText();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return !model.state().isCopyingRecognizedText; }));
    EXPECT_EQ(
        model.state().textRecognitionError, QStringLiteral("No readable text was found in this screenshot."));
    EXPECT_TRUE(harness.pasteboard.contents.isEmpty());
}

TEST_F(EditorViewModelOutputTest, ItemCopyOnlyInTheUnredactedView)
{
    const RecognizedTextItem item { QUuid::createUuid(), RecognizedTextItem::Kind::link,
        QStringLiteral("kde.org") };
    setRedaction(true, true);
    // In the redacted view even a single item is refused.
    model.copyRecognizedItem(item);
    EXPECT_TRUE(harness.pasteboard.contents.isEmpty());

    setRedaction(false, false);
    model.copyRecognizedItem(item);
    EXPECT_EQ(harness.pasteboard.string(), QStringLiteral("kde.org"));
    EXPECT_TRUE(model.state().didCopyRecognizedText);
    // The item checkmark clears within 1000 ms, sooner than the 1500 ms reset after copying all
    // text.
    harness.timer.advance(1000ms);
    EXPECT_FALSE(model.state().didCopyRecognizedText);
}

TEST_F(EditorViewModelOutputTest, RedactedToggleClosesThePopoverAndTheSheet)
{
    model.toggleTextRecognitionMenu();
    model.openTextSelection();
    ASSERT_TRUE(model.state().textSelectionSource);
    EXPECT_EQ(harness.usage.features(), QList<UsageFeature> { UsageFeature::ocr });

    // Switching to the redacted view closes the scan popover and the free text-selection sheet, so
    // unredacted text stays hidden.
    model.toggleRedactedPreview();
    EXPECT_TRUE(document.redaction().showingRedacted);
    EXPECT_FALSE(model.state().showingScanActions);
    EXPECT_FALSE(model.state().textSelectionSource);
}

} // namespace
} // namespace glimplet
