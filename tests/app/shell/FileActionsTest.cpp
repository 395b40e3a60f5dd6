/*
 * Tests the application delegate's file actions (import, save-as, copy, trash, reveal) and how it
 * manages editor and GIF preview windows. They run against the fixture's fake panels, alerts,
 * pasteboard, workspace, timer and GIF decoder. FileActionsTest launches the app with the
 * introduction already marked as shown and creates a source folder under the fake home. Tests
 * queue answers for open and save panels, call the delegate, then inspect the recorded requests,
 * alerts, capture files and editorsMade. Standalone tests cover the pure helpers for import
 * naming, GIF preview size and popover placement.
 */
#include "ShellFixture.h"
#include "support/FifoTrap.h"
#include "support/QtPrinters.h"
#include "support/SparsePNG.h"

#include <QFile>
#include <QImageReader>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

class FileActionsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        // Set before launch, so the launched app treats the introduction as already shown.
        defaults.setBool(AppDelegate::introductionShownKey, true);
        app = &launch();
        QDir().mkpath(source());
    }
    // With no name, this returns the folder path itself, ending in a slash.
    QString source(const QString& name = {}) const { return home.root() + QStringLiteral("/source/") + name; }
    // Plain files in the captures folder, sorted by name.
    QStringList captureNames() const { return QDir(capturesFolder()).entryList(QDir::Files, QDir::Name); }
    // Imports run off the main thread; this waits for them with the event loop running.
    bool importsFinish() const
    {
        // qWaitFor keeps the event loop running for up to 10 s and returns false on timeout, which
        // is why callers assert on it.
        return QTest::qWaitFor([this] { return !app->isImporting(); }, 10000);
    }

    AppDelegate* app = nullptr;
};

// The base name comes from the timestamp ("Imported yyyy-MM-dd hh.mm.ss"). Taken names add " 2", "
// 3" and so on. A source extension keeps its case (.JPG). No extension, .tif and .bmp all become
// .png.
TEST(ImportNaming, TakenNamesCountUpAndTheExtensionFollowsWhatTheLibraryLists)
{
    QTemporaryDir folder;
    const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString base = QStringLiteral("Imported 2026-03-04 05.06.07");
    struct Case {
        const char* source;
        QStringList taken;
        QString expected;
    };
    const Case cases[] = {
        { "/x/a.png", {}, base + QStringLiteral(".png") },
        { "/x/a.png", { base + QStringLiteral(".png") }, base + QStringLiteral(" 2.png") },
        { "/x/a.png", { base + QStringLiteral(".png"), base + QStringLiteral(" 2.png") },
            base + QStringLiteral(" 3.png") },
        { "/x/a.JPG", {}, base + QStringLiteral(".JPG") },
        { "/x/picture", {}, base + QStringLiteral(".png") },
        { "/x/scan.tif", {}, base + QStringLiteral(".png") },
        { "/x/scan.bmp", {}, base + QStringLiteral(".png") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Empties the folder for each case, so names taken in one case do not count in the next.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        for (const QString& name : c.taken)
            QFile(QDir(folder.path()).filePath(name)).open(QIODevice::WriteOnly);
        EXPECT_EQ(
            QFileInfo(AppDelegate::importDestination(folder.path(), QString::fromLatin1(c.source), time))
                .fileName(),
            c.expected);
    }
}

TEST_F(FileActionsTest, ImportsCopyImagesUnderFreeNamesSkipOtherFilesAndOpenTheFirstImported)
{
    writeImage(source(QStringLiteral("one.png")));
    writeImage(source(QStringLiteral("two.png")));
    writeImage(source(QStringLiteral("three.PNG")));
    writeImage(source(QStringLiteral("noextension")));
    writeImage(source(QStringLiteral("scan.bmp")), QSize(12, 8), "BMP");
    QFile text(source(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();
    // Keeps the extensionless source's bytes, to find an exact copy among the imports later.
    QFile original(source(QStringLiteral("noextension")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray originalBytes = original.readAll();

    // The open panel returns these six paths. notes.txt is not an image, so five files should be
    // imported.
    panels.openAnswers.push_back(
        QStringList { source(QStringLiteral("notes.txt")), source(QStringLiteral("one.png")),
            source(QStringLiteral("two.png")), source(QStringLiteral("three.PNG")),
            source(QStringLiteral("noextension")), source(QStringLiteral("scan.bmp")) });
    app->importImages();
    ASSERT_TRUE(importsFinish());

    ASSERT_EQ(panels.openRequests.size(), 1);
    EXPECT_EQ(panels.openRequests[0].message, QStringLiteral("Import from Photos or Files"));
    EXPECT_EQ(panels.openRequests[0].prompt, QStringLiteral("Import"));
    EXPECT_TRUE(panels.openRequests[0].allowsMultipleSelection);
    EXPECT_TRUE(alerts.shown.isEmpty());

    const QStringList names = captureNames();
    ASSERT_EQ(names.size(), 5) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(app->state().captures().size(), 5);
    // Same second or not, every import got its own file; the source files stay.
    EXPECT_TRUE(QFileInfo::exists(source(QStringLiteral("one.png"))));
    // Only the three.PNG import keeps the upper-case extension.
    EXPECT_EQ(names.filter(QStringLiteral(".PNG")).size(), 1);
    for (const QString& name : names) {
        EXPECT_TRUE(name.startsWith(QStringLiteral("Imported "))) << name.toStdString();
        EXPECT_TRUE(name.endsWith(QStringLiteral(".png")) || name.endsWith(QStringLiteral(".PNG")));
        QImageReader reader(QDir(capturesFolder()).filePath(name));
        EXPECT_TRUE(reader.canRead()) << name.toStdString();
    }
    // The first imported file opens in an editor.
    ASSERT_EQ(editorsMade.size(), 1u);
    // Size-equal to one.png, the first image in selection order (notes.txt before it is skipped).
    EXPECT_EQ(QFileInfo(editorsMade[0]->capture.url.toLocalFile()).size(),
        QFileInfo(source(QStringLiteral("one.png"))).size());
    // A file without an extension keeps its bytes; a bitmap is stored as PNG so the library lists it.
    bool foundCopy = false;
    for (const QString& name : names) {
        QFile file(QDir(capturesFolder()).filePath(name));
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        foundCopy = foundCopy || bytes == originalBytes;
        // "BM" starts a BMP file. No stored file may begin with it, because scan.bmp must be
        // re-encoded as PNG.
        EXPECT_FALSE(bytes.startsWith("BM")) << name.toStdString();
    }
    EXPECT_TRUE(foundCopy);
}

// A non-image opened with the program imports nothing and leaves the activation policy at
// accessory. An image opens an editor and switches the policy to regular.
TEST_F(FileActionsTest, FilesOpenedWithTheProgramAreImportedAndNothingOpensWhenNoneIsAnImage)
{
    QFile text(source(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();
    app->openURLs({ QUrl::fromLocalFile(source(QStringLiteral("notes.txt"))) });
    ASSERT_TRUE(importsFinish());
    EXPECT_TRUE(editorsMade.empty());
    EXPECT_TRUE(captureNames().isEmpty());
    EXPECT_EQ(app->activationPolicy(), ActivationPolicy::accessory);

    app->openURLs({ writeImage(source(QStringLiteral("a.png"))) });
    ASSERT_TRUE(importsFinish());
    EXPECT_EQ(editorsMade.size(), 1u);
    EXPECT_EQ(app->activationPolicy(), ActivationPolicy::regular);
}

TEST_F(FileActionsTest, AFifoAndADecompressionBombAreRefusedWithAMessageWhileTheEventLoopRuns)
{
    // FifoTrap puts a named pipe at pipe.png. sparsePNG writes a small file that declares a
    // 30000×30000 image.
    FifoTrap fifo(source(QStringLiteral("pipe.png")));
    QFile bomb(source(QStringLiteral("bomb.png")));
    ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
    bomb.write(sparsePNG(QSize(30000, 30000)));
    bomb.close();

    app->openURLs({ QUrl::fromLocalFile(fifo.path()), QUrl::fromLocalFile(bomb.fileName()),
        writeImage(source(QStringLiteral("fine.png"))) });
    // Checked straight after the call, before any event runs: the import is still in progress, so
    // the reading happens off the main thread.
    EXPECT_TRUE(app->isImporting()) << "the files are read off the main thread";
    ASSERT_TRUE(importsFinish());
    // Reading the pipe was never attempted in a way that blocked.
    EXPECT_FALSE(fifo.readerWasBlocked());

    // One alert per refused file, in the order the URLs were given.
    ASSERT_EQ(alerts.shown.size(), 2);
    EXPECT_EQ(alerts.shown[0].informativeText,
        QStringLiteral("The image couldn’t be imported. ") + fifo.path()
            + QStringLiteral(" is not a regular file."));
    EXPECT_TRUE(alerts.shown[1].informativeText.startsWith(
        QStringLiteral("The image couldn’t be imported. The image is too large to open (")))
        << alerts.shown[1].informativeText.toStdString();
    // The good file still made it, and only it.
    EXPECT_EQ(captureNames().size(), 1);
    EXPECT_EQ(editorsMade.size(), 1u);
}

TEST_F(FileActionsTest, SaveAsOffersTheCapturesOwnTypeAndTheExportFolderOnlyForGIFs)
{
    const QString exportFolder = home.root() + QStringLiteral("/export");
    QDir().mkpath(exportFolder);
    app->settings().setExportDirectoryPath(exportFolder);
    const CaptureItem png = addCapture(QStringLiteral("shot.png"));
    const CaptureItem gif = app->state().addCapture(
        writeImage(capturesFolder() + QStringLiteral("/clip.gif"), QSize(10, 10), "GIF"));

    // The first save is answered with a path. The nullopt queued for the GIF stands for a
    // cancelled panel.
    panels.saveAnswers.push_back(exportFolder + QStringLiteral("/copy.png"));
    app->saveCaptureAs(png);
    panels.saveAnswers.push_back(std::nullopt);
    app->saveCaptureAs(gif);

    ASSERT_EQ(panels.saveRequests.size(), 2);
    EXPECT_EQ(panels.saveRequests[0].allowedTypes, QStringList { QStringLiteral("image/png") });
    // The panel opens in the export folder only for the GIF; the PNG request leaves the directory
    // empty.
    EXPECT_TRUE(panels.saveRequests[0].directory.isEmpty());
    EXPECT_EQ(panels.saveRequests[0].proposedName, QStringLiteral("shot.png"));
    EXPECT_EQ(panels.saveRequests[1].allowedTypes, QStringList { QStringLiteral("image/gif") });
    EXPECT_EQ(panels.saveRequests[1].directory, exportFolder);
    EXPECT_TRUE(QFileInfo::exists(exportFolder + QStringLiteral("/copy.png")));

    // A copy that fails is reported with the file system's words.
    panels.saveAnswers.push_back(home.root() + QStringLiteral("/missing/folder/copy.png"));
    app->saveCaptureAs(png);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].messageText, QStringLiteral("Glimplet"));
    EXPECT_FALSE(alerts.shown[0].informativeText.isEmpty());
}

TEST_F(FileActionsTest, CopyReportsAFileThatCannotBeRead)
{
    const CaptureItem item = addCapture(QStringLiteral("shot.png"));
    app->copyCapture(item);
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_FALSE(pasteboard.items().isEmpty());
    // Once the file is gone, copying raises an alert instead of filling the pasteboard.
    QFile::remove(item.url.toLocalFile());
    app->copyCapture(item);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].informativeText, QStringLiteral("Couldn’t copy this capture."));
}

TEST_F(FileActionsTest, TrashingFromThePopoverTakesTheWholeStackAndClosesTheEditor)
{
    const QUuid stack = QUuid::createUuid();
    // Both captures share one stack id.
    const CaptureItem first = addCapture(QStringLiteral("s1.png"), stack);
    const CaptureItem second = addCapture(QStringLiteral("s2.png"), stack);
    const CaptureItem other = addCapture(QStringLiteral("other.png"));
    app->openCapture(second);
    ASSERT_EQ(editorsMade.size(), 1u);
    EXPECT_EQ(editorsMade[0]->pages.size(), 2) << "the editor gets the stack, oldest first";
    EXPECT_EQ(editorsMade[0]->pages.first(), first);

    // Trashing one page takes the whole stack: the editor closes, only other.png is left, and the
    // first page's file is gone.
    app->trashCapture(second);
    EXPECT_TRUE(app->editors().empty());
    EXPECT_EQ(app->state().captures(), QList<CaptureItem> { other });
    EXPECT_FALSE(QFileInfo::exists(first.url.toLocalFile()));
    EXPECT_TRUE(alerts.shown.isEmpty());

    // A capture that is no longer in the library cannot be trashed: the user is told why.
    app->trashLibraryCapture(first);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_TRUE(
        alerts.shown[0].informativeText.startsWith(QStringLiteral("Couldn’t move the capture to Trash. ")));
}

TEST_F(FileActionsTest, DeletingFromTheShelfClosesThePreviewOfThatGIF)
{
    const CaptureItem gif = app->state().addCapture(
        writeImage(capturesFolder() + QStringLiteral("/clip.gif"), QSize(10, 10), "GIF"));
    app->openCapture(gif);
    ASSERT_NE(app->gifPreview(), nullptr);
    // Deleting closes the open GIF preview, and the fake records one stop of its playback.
    EXPECT_TRUE(app->deleteCaptureClosingWindows(gif).has_value());
    EXPECT_EQ(app->gifPreview(), nullptr);
    EXPECT_EQ(gifStops, 1);
    EXPECT_TRUE(app->state().captures().isEmpty());
}

TEST_F(FileActionsTest, RevealShowsTheFileAndTheFolderButtonOpensTheCapturesFolder)
{
    const CaptureItem item = addCapture(QStringLiteral("shot.png"));
    app->revealCapture(item);
    app->revealCaptureFolder();
    ASSERT_EQ(workspace.revealed.size(), 1);
    // Reveal passes the file's local path to the workspace; the folder button opens the captures
    // folder URL.
    EXPECT_EQ(workspace.revealed[0], QStringList { item.url.toLocalFile() });
    ASSERT_EQ(workspace.openedUrls.size(), 1);
    EXPECT_EQ(workspace.openedUrls[0], QUrl::fromLocalFile(capturesFolder()));
}

// Windows

TEST_F(FileActionsTest, OpeningACaptureTwiceFrontsItsEditorAndGIFsOpenInOnePreview)
{
    // A second open of the same capture shows the existing editor again rather than making
    // another.
    const CaptureItem item = addCapture(QStringLiteral("a.png"));
    app->openCapture(item);
    app->openCapture(item);
    ASSERT_EQ(editorsMade.size(), 1u);
    EXPECT_EQ(editorsMade[0]->shows, 2);

    const CaptureItem first = app->state().addCapture(
        writeImage(capturesFolder() + QStringLiteral("/one.gif"), QSize(10, 10), "GIF"));
    const CaptureItem second = app->state().addCapture(
        writeImage(capturesFolder() + QStringLiteral("/two.gif"), QSize(10, 10), "GIF"));
    app->openCapture(first);
    // QPointer reads as null if the first window is deleted, instead of dangling.
    QPointer<QWidget> firstWindow = app->gifPreview()->window();
    // Opening a second GIF replaces the preview with a new window titled after the file, and stops
    // the first one.
    app->openCapture(second);
    ASSERT_NE(app->gifPreview(), nullptr);
    EXPECT_NE(app->gifPreview()->window(), firstWindow.data());
    EXPECT_EQ(app->gifPreview()->window()->windowTitle(), QStringLiteral("two.gif"));
    EXPECT_EQ(gifStops, 1) << "the first preview was closed";
}

TEST_F(FileActionsTest, AGIFThatDoesNotDecodeIsReportedAndOpensNothing)
{
    // A decoder that returns no size means the GIF failed to decode.
    gifDecoder = [](const QUrl&) { return std::optional<QSizeF>(); };
    const CaptureItem gif = addCapture(QStringLiteral("broken.gif"));
    app->openCapture(gif);
    EXPECT_EQ(app->gifPreview(), nullptr);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].informativeText, QStringLiteral("Couldn’t open this GIF."));
    // Runs timer tasks due at zero delay before the activation policy is checked; it stays
    // accessory because nothing opened.
    timer->advance(0ms);
    EXPECT_EQ(app->activationPolicy(), ActivationPolicy::accessory);
}

TEST(GIFPreviewSize, FitsWithin800By600AndNeverBelow240By160)
{
    // The image is scaled to fit 800×600 keeping its aspect, then each side is raised to at least
    // 240×160. For example, 1600×400 halves to 800×200. 300×3000 scales by 0.2 to 60×600, then the
    // width is raised to 240. 100×50 and 0×0 both become the minimum.
    const std::pair<QSizeF, QSizeF> cases[] = {
        { { 1600, 400 }, { 800, 200 } },
        { { 100, 50 }, { 240, 160 } },
        { { 300, 3000 }, { 240, 600 } },
        { { 640, 480 }, { 640, 480 } },
        { { 0, 0 }, { 240, 160 } },
    };
    for (const auto& [image, expected] : cases)
        EXPECT_EQ(AppDelegate::gifPreviewContentSize(image), expected)
            << image.width() << "x" << image.height();
}

TEST(PopoverPlacement, UnderTheIconInsideTheScreenOrAboveAnIconAtTheBottom)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(350, 360);
    // Centred under the icon: centre 1012 minus half of 350 gives 837. The top is the icon's
    // bottom (24) plus 4, which is 28.
    EXPECT_EQ(Popover::placement(QRect(1000, 0, 24, 24), size, screen), QPoint(1012 - 175, 28));
    // Clamped to the screen edges: the right case gives 1920 − 350, the left case 0.
    EXPECT_EQ(Popover::placement(QRect(1896, 0, 24, 24), size, screen), QPoint(1920 - 350, 28));
    EXPECT_EQ(Popover::placement(QRect(0, 0, 24, 24), size, screen), QPoint(0, 28));
    // No room below the icon at 1056, so the popover sits above it: 1056 − 4 − 360 = 692.
    EXPECT_EQ(Popover::placement(QRect(1000, 1056, 24, 24), size, screen), QPoint(837, 1056 - 4 - 360));
}

} // namespace
} // namespace glimplet
