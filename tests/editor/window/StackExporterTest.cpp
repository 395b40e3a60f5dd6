/*
 * Tests exporting a stack of edited screenshot pages into one chosen folder. The fixture writes
 * three captures, two of them named Shot.png in different folders, gives each its own document,
 * and sets the remembered export folder to the temporary folder. Each test queues an answer for
 * the fake folder panel, calls exportAll, and then checks four things. These are the returned
 * message (nullopt on success or cancel), the panel requests, the remembered folder and the files
 * that landed in "out".
 */
#include "editor/window/StackExporter.h"

#include "core/AppSettings.h"
#include "editor/model/EditorStylePreferences.h"
#include "support/EditorHarness.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

class StackExporterTest : public ::testing::Test {
protected:
    StackExporterTest()
    {
        // "other" holds a second Shot.png so that two pages share a base name and must get
        // numbered output names.
        QDir(harness.folder.path()).mkpath(QStringLiteral("other"));
        QDir(harness.folder.path()).mkpath(QStringLiteral("out"));
        // Only the first capture gets an explicit size (300 × 100); the first test checks the
        // rendered size of its output.
        const QString paths[] = { harness.writeCapture(QStringLiteral("Shot.png"), QSize(300, 100)),
            harness.writeCapture(QStringLiteral("other/Shot.png")),
            harness.writeCapture(QStringLiteral("Third.png")) };
        for (const QString& path : paths) {
            // Each page gets its own document, with style preferences built from the harness
            // defaults.
            documents.push_back(std::make_unique<EditorDocument>(
                std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults)));
            // Pages keep raw pointers into documents. The documents member is declared before
            // pages, so pages is destroyed first and never points at a freed document.
            pages.append({ harness.captureItem(path), documents.back().get() });
        }
        // The folder panel should open here, and a cancelled export must leave this path as it is.
        settings.setExportDirectoryPath(harness.folder.path());
        // Padding applies to the first page only, which makes its rendered size differ from the
        // plain 300 × 100.
        documents[0]->setPadding(40);
    }

    // Hidden files are listed too, and names are sorted, so a test can compare against one exact
    // ordered list.
    QStringList written() const { return QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    EditorHarness harness;
    AppSettings settings { harness.defaults };
    std::vector<std::unique_ptr<EditorDocument>> documents;
    QList<StackExporter::Page> pages;
    QString out = harness.folder.filePath(QStringLiteral("out"));
};

TEST_F(StackExporterTest, WritesEveryPageUnderAFreeNameAndRemembersTheFolder)
{
    // A file already holding the first page's natural name forces the exporter to choose free
    // numbered names instead of overwriting it.
    QFile existing(QDir(out).filePath(QStringLiteral("Shot — Edited.png")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("older");
    existing.close();
    harness.filePanels.folderAnswers.push_back(out);

    EXPECT_EQ(StackExporter::exportAll(pages, settings, harness.filePanels), std::nullopt);

    ASSERT_EQ(harness.filePanels.folderRequests.size(), 1);
    const FolderPanelOptions& panel = harness.filePanels.folderRequests.first();
    // The panel message counts the pages: 3 here.
    EXPECT_EQ(panel.message, QStringLiteral("Choose a folder for all 3 edited PNGs."));
    EXPECT_EQ(panel.prompt, QStringLiteral("Export all"));
    EXPECT_EQ(panel.directory, harness.folder.path());
    EXPECT_EQ(settings.exportDirectoryPath(), out);
    // Both Shot pages collide with the existing file and take 2 and 3; Third keeps the plain name.
    // The space before a number sorts before the dot, which gives this order.
    EXPECT_EQ(written(),
        (QStringList { QStringLiteral("Shot — Edited 2.png"), QStringLiteral("Shot — Edited 3.png"),
            QStringLiteral("Shot — Edited.png"), QStringLiteral("Third — Edited.png") }));
    existing.open(QIODevice::ReadOnly);
    // The older file keeps its contents, so nothing was written over it.
    EXPECT_EQ(existing.readAll(), QByteArray("older"));
    // The first page, 300 × 100 points with padding 40, is drawn 1280 × 480 points, rendered twice over.
    EXPECT_EQ(QImage(QDir(out).filePath(QStringLiteral("Shot — Edited 2.png"))).size(), QSize(2560, 960));
}

TEST_F(StackExporterTest, UnreviewedRedactedPageRefusesBeforeThePanel)
{
    // Showing redactions that are not marked reviewed on any one page blocks the whole stack.
    RedactionSettings redaction = documents[2]->redaction();
    redaction.showingRedacted = true;
    documents[2]->setRedaction(redaction);

    EXPECT_EQ(StackExporter::exportAll(pages, settings, harness.filePanels),
        QStringLiteral("Review the redactions for each screenshot before exporting."));
    // The refusal comes before the folder panel opens.
    EXPECT_TRUE(harness.filePanels.folderRequests.isEmpty());

    // Setting reviewed lets the same export go through. The two Shot pages still share a base
    // name, so three files result.
    redaction.reviewed = true;
    documents[2]->setRedaction(redaction);
    harness.filePanels.folderAnswers.push_back(out);
    EXPECT_EQ(StackExporter::exportAll(pages, settings, harness.filePanels), std::nullopt);
    EXPECT_EQ(written().size(), 3);
}

TEST_F(StackExporterTest, CancelledPanelChangesNothing)
{
    // An empty answer stands for a cancelled panel. The return is nullopt as on success, so only
    // the unchanged folder and the empty output tell the two apart.
    harness.filePanels.folderAnswers.push_back(std::nullopt);
    EXPECT_EQ(StackExporter::exportAll(pages, settings, harness.filePanels), std::nullopt);
    EXPECT_EQ(settings.exportDirectoryPath(), harness.folder.path());
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(StackExporterTest, StopsAtAnUnreadableCaptureKeepingEarlierPages)
{
    // The second page's capture is removed. The first page is written before the failure and the
    // third is never reached.
    QFile::remove(pages[1].item.url.toLocalFile());
    harness.filePanels.folderAnswers.push_back(out);

    EXPECT_EQ(StackExporter::exportAll(pages, settings, harness.filePanels),
        QStringLiteral("Could not open Shot.png."));
    EXPECT_EQ(written(), QStringList { QStringLiteral("Shot — Edited.png") });
    // The chosen folder is remembered even though the export stopped partway.
    EXPECT_EQ(settings.exportDirectoryPath(), out);
}

} // namespace
} // namespace glimplet
