#include "ShellHarness.h"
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

class FileActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.defaults.setBool(AppDelegate::introductionShownKey, true);
        app = &h.launch();
        QDir().mkpath(source());
    }
    QString source(const QString& name = {}) const
    {
        return h.home.root() + QStringLiteral("/source/") + name;
    }
    QStringList captureNames() const { return QDir(h.capturesFolder()).entryList(QDir::Files, QDir::Name); }
    // Imports run off the main thread; this waits for them with the event loop running.
    bool importsFinish() const
    {
        return QTest::qWaitFor([this] { return !app->isImporting(); }, 10000);
    }

    ShellHarness h;
    AppDelegate* app = nullptr;
};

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
        { "/x/a.png", { base + QStringLiteral(".png"), base + QStringLiteral(" 2.png") }, base + QStringLiteral(" 3.png") },
        { "/x/a.JPG", {}, base + QStringLiteral(".JPG") },
        { "/x/picture", {}, base + QStringLiteral(".png") },
        { "/x/scan.tif", {}, base + QStringLiteral(".png") },
        { "/x/scan.bmp", {}, base + QStringLiteral(".png") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        for (const QString& name : c.taken)
            QFile(QDir(folder.path()).filePath(name)).open(QIODevice::WriteOnly);
        EXPECT_EQ(QFileInfo(AppDelegate::importDestination(folder.path(), QString::fromLatin1(c.source), time)).fileName(),
            c.expected);
    }
}

TEST_F(FileActionsTest, ImportsCopyImagesUnderFreeNamesSkipOtherFilesAndOpenTheFirstImported)
{
    h.writeImage(source(QStringLiteral("one.png")));
    h.writeImage(source(QStringLiteral("two.png")));
    h.writeImage(source(QStringLiteral("three.PNG")));
    h.writeImage(source(QStringLiteral("noextension")));
    h.writeImage(source(QStringLiteral("scan.bmp")), QSize(12, 8), "BMP");
    QFile text(source(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();
    QFile original(source(QStringLiteral("noextension")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray originalBytes = original.readAll();

    h.panels.openAnswers.push_back(QStringList { source(QStringLiteral("notes.txt")), source(QStringLiteral("one.png")),
        source(QStringLiteral("two.png")), source(QStringLiteral("three.PNG")), source(QStringLiteral("noextension")),
        source(QStringLiteral("scan.bmp")) });
    app->importImages();
    ASSERT_TRUE(importsFinish());

    ASSERT_EQ(h.panels.openRequests.size(), 1);
    EXPECT_EQ(h.panels.openRequests[0].message, QStringLiteral("Import from Photos or Files"));
    EXPECT_EQ(h.panels.openRequests[0].prompt, QStringLiteral("Import"));
    EXPECT_TRUE(h.panels.openRequests[0].allowsMultipleSelection);
    EXPECT_TRUE(h.alerts.shown.isEmpty());

    const QStringList names = captureNames();
    ASSERT_EQ(names.size(), 5) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(app->state().captures().size(), 5);
    // Same second or not, every import got its own file; the source files stay.
    EXPECT_TRUE(QFileInfo::exists(source(QStringLiteral("one.png"))));
    EXPECT_EQ(names.filter(QStringLiteral(".PNG")).size(), 1);
    for (const QString& name : names) {
        EXPECT_TRUE(name.startsWith(QStringLiteral("Imported "))) << name.toStdString();
        EXPECT_TRUE(name.endsWith(QStringLiteral(".png")) || name.endsWith(QStringLiteral(".PNG")));
        QImageReader reader(QDir(h.capturesFolder()).filePath(name));
        EXPECT_TRUE(reader.canRead()) << name.toStdString();
    }
    // The first imported file opens in an editor.
    ASSERT_EQ(h.editorsMade.size(), 1u);
    EXPECT_EQ(QFileInfo(h.editorsMade[0]->capture.url.toLocalFile()).size(), QFileInfo(source(QStringLiteral("one.png"))).size());
    // A file without an extension keeps its bytes; a bitmap is stored as PNG so the library lists it.
    bool foundCopy = false;
    for (const QString& name : names) {
        QFile file(QDir(h.capturesFolder()).filePath(name));
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        foundCopy = foundCopy || bytes == originalBytes;
        EXPECT_FALSE(bytes.startsWith("BM")) << name.toStdString();
    }
    EXPECT_TRUE(foundCopy);
}

TEST_F(FileActionsTest, FilesOpenedWithTheProgramAreImportedAndNothingOpensWhenNoneIsAnImage)
{
    QFile text(source(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not an image");
    text.close();
    app->openURLs({ QUrl::fromLocalFile(source(QStringLiteral("notes.txt"))) });
    ASSERT_TRUE(importsFinish());
    EXPECT_TRUE(h.editorsMade.empty());
    EXPECT_TRUE(captureNames().isEmpty());
    EXPECT_EQ(app->activationPolicy(), ActivationPolicy::accessory);

    app->openURLs({ h.writeImage(source(QStringLiteral("a.png"))) });
    ASSERT_TRUE(importsFinish());
    EXPECT_EQ(h.editorsMade.size(), 1u);
    EXPECT_EQ(app->activationPolicy(), ActivationPolicy::regular);
}

TEST_F(FileActionsTest, AFifoAndADecompressionBombAreRefusedWithAMessageWhileTheEventLoopRuns)
{
    FifoTrap fifo(source(QStringLiteral("pipe.png")));
    QFile bomb(source(QStringLiteral("bomb.png")));
    ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
    bomb.write(sparsePNG(QSize(30000, 30000)));
    bomb.close();

    app->openURLs({ QUrl::fromLocalFile(fifo.path()), QUrl::fromLocalFile(bomb.fileName()),
        h.writeImage(source(QStringLiteral("fine.png"))) });
    EXPECT_TRUE(app->isImporting()) << "the files are read off the main thread";
    ASSERT_TRUE(importsFinish());
    EXPECT_FALSE(fifo.readerWasBlocked());

    ASSERT_EQ(h.alerts.shown.size(), 2);
    EXPECT_EQ(h.alerts.shown[0].informativeText,
        QStringLiteral("The image couldn’t be imported. ") + fifo.path()
            + QStringLiteral(" is not a regular file."));
    EXPECT_TRUE(h.alerts.shown[1].informativeText.startsWith(
        QStringLiteral("The image couldn’t be imported. The image is too large to open (")))
        << h.alerts.shown[1].informativeText.toStdString();
    // The good file still made it, and only it.
    EXPECT_EQ(captureNames().size(), 1);
    EXPECT_EQ(h.editorsMade.size(), 1u);
}

TEST_F(FileActionsTest, SaveAsOffersTheCapturesOwnTypeAndTheExportFolderOnlyForGIFs)
{
    const QString exportFolder = h.home.root() + QStringLiteral("/export");
    QDir().mkpath(exportFolder);
    app->settings().setExportDirectoryPath(exportFolder);
    const CaptureItem png = h.addCapture(QStringLiteral("shot.png"));
    const CaptureItem gif = app->state().addCapture(
        h.writeImage(h.capturesFolder() + QStringLiteral("/clip.gif"), QSize(10, 10), "GIF"));

    h.panels.saveAnswers.push_back(exportFolder + QStringLiteral("/copy.png"));
    app->saveCaptureAs(png);
    h.panels.saveAnswers.push_back(std::nullopt);
    app->saveCaptureAs(gif);

    ASSERT_EQ(h.panels.saveRequests.size(), 2);
    EXPECT_EQ(h.panels.saveRequests[0].allowedTypes, QStringList { QStringLiteral("image/png") });
    EXPECT_TRUE(h.panels.saveRequests[0].directory.isEmpty());
    EXPECT_EQ(h.panels.saveRequests[0].proposedName, QStringLiteral("shot.png"));
    EXPECT_EQ(h.panels.saveRequests[1].allowedTypes, QStringList { QStringLiteral("image/gif") });
    EXPECT_EQ(h.panels.saveRequests[1].directory, exportFolder);
    EXPECT_TRUE(QFileInfo::exists(exportFolder + QStringLiteral("/copy.png")));

    // A copy that fails is reported with the file system's words.
    h.panels.saveAnswers.push_back(h.home.root() + QStringLiteral("/missing/folder/copy.png"));
    app->saveCaptureAs(png);
    ASSERT_EQ(h.alerts.shown.size(), 1);
    EXPECT_EQ(h.alerts.shown[0].messageText, QStringLiteral("Glimplet"));
    EXPECT_FALSE(h.alerts.shown[0].informativeText.isEmpty());
}

TEST_F(FileActionsTest, CopyReportsAFileThatCannotBeRead)
{
    const CaptureItem item = h.addCapture(QStringLiteral("shot.png"));
    app->copyCapture(item);
    EXPECT_TRUE(h.alerts.shown.isEmpty());
    EXPECT_FALSE(h.pasteboard.items().isEmpty());
    QFile::remove(item.url.toLocalFile());
    app->copyCapture(item);
    ASSERT_EQ(h.alerts.shown.size(), 1);
    EXPECT_EQ(h.alerts.shown[0].informativeText, QStringLiteral("Couldn’t copy this capture."));
}

TEST_F(FileActionsTest, TrashingFromThePopoverTakesTheWholeStackAndClosesTheEditor)
{
    const QUuid stack = QUuid::createUuid();
    const CaptureItem first = h.addCapture(QStringLiteral("s1.png"), stack);
    const CaptureItem second = h.addCapture(QStringLiteral("s2.png"), stack);
    const CaptureItem other = h.addCapture(QStringLiteral("other.png"));
    app->openCapture(second);
    ASSERT_EQ(h.editorsMade.size(), 1u);
    EXPECT_EQ(h.editorsMade[0]->pages.size(), 2) << "the editor gets the stack, oldest first";
    EXPECT_EQ(h.editorsMade[0]->pages.first(), first);

    app->trashCapture(second);
    EXPECT_TRUE(app->editors().empty());
    EXPECT_EQ(app->state().captures(), QList<CaptureItem> { other });
    EXPECT_FALSE(QFileInfo::exists(first.url.toLocalFile()));
    EXPECT_TRUE(h.alerts.shown.isEmpty());

    // A capture that is no longer in the library cannot be trashed: the user is told why.
    app->trashLibraryCapture(first);
    ASSERT_EQ(h.alerts.shown.size(), 1);
    EXPECT_TRUE(h.alerts.shown[0].informativeText.startsWith(QStringLiteral("Couldn’t move the capture to Trash. ")));
}

TEST_F(FileActionsTest, DeletingFromTheShelfClosesThePreviewOfThatGIF)
{
    const CaptureItem gif = app->state().addCapture(
        h.writeImage(h.capturesFolder() + QStringLiteral("/clip.gif"), QSize(10, 10), "GIF"));
    app->openCapture(gif);
    ASSERT_NE(app->gifPreview(), nullptr);
    EXPECT_TRUE(app->deleteCaptureClosingWindows(gif).has_value());
    EXPECT_EQ(app->gifPreview(), nullptr);
    EXPECT_EQ(h.gifStops, 1);
    EXPECT_TRUE(app->state().captures().isEmpty());
}

TEST_F(FileActionsTest, RevealShowsTheFileAndTheFolderButtonOpensTheCapturesFolder)
{
    const CaptureItem item = h.addCapture(QStringLiteral("shot.png"));
    app->revealCapture(item);
    app->revealCaptureFolder();
    ASSERT_EQ(h.workspace.revealed.size(), 1);
    EXPECT_EQ(h.workspace.revealed[0], QStringList { item.url.toLocalFile() });
    ASSERT_EQ(h.workspace.openedUrls.size(), 1);
    EXPECT_EQ(h.workspace.openedUrls[0], QUrl::fromLocalFile(h.capturesFolder()));
}

// Windows

TEST_F(FileActionsTest, OpeningACaptureTwiceFrontsItsEditorAndGIFsOpenInOnePreview)
{
    const CaptureItem item = h.addCapture(QStringLiteral("a.png"));
    app->openCapture(item);
    app->openCapture(item);
    ASSERT_EQ(h.editorsMade.size(), 1u);
    EXPECT_EQ(h.editorsMade[0]->shows, 2);

    const CaptureItem first = app->state().addCapture(
        h.writeImage(h.capturesFolder() + QStringLiteral("/one.gif"), QSize(10, 10), "GIF"));
    const CaptureItem second = app->state().addCapture(
        h.writeImage(h.capturesFolder() + QStringLiteral("/two.gif"), QSize(10, 10), "GIF"));
    app->openCapture(first);
    QPointer<QWidget> firstWindow = app->gifPreview()->window();
    app->openCapture(second);
    ASSERT_NE(app->gifPreview(), nullptr);
    EXPECT_NE(app->gifPreview()->window(), firstWindow.data());
    EXPECT_EQ(app->gifPreview()->window()->windowTitle(), QStringLiteral("two.gif"));
    EXPECT_EQ(h.gifStops, 1) << "the first preview was closed";
}

TEST_F(FileActionsTest, AGIFThatDoesNotDecodeIsReportedAndOpensNothing)
{
    h.gifDecoder = [](const QUrl&) { return std::optional<QSizeF>(); };
    const CaptureItem gif = h.addCapture(QStringLiteral("broken.gif"));
    app->openCapture(gif);
    EXPECT_EQ(app->gifPreview(), nullptr);
    ASSERT_EQ(h.alerts.shown.size(), 1);
    EXPECT_EQ(h.alerts.shown[0].informativeText, QStringLiteral("Couldn’t open this GIF."));
    h.timer->advance(0ms);
    EXPECT_EQ(app->activationPolicy(), ActivationPolicy::accessory);
}

TEST(GIFPreviewSize, FitsWithin800By600AndNeverBelow240By160)
{
    const std::pair<QSizeF, QSizeF> cases[] = {
        { { 1600, 400 }, { 800, 200 } },
        { { 100, 50 }, { 240, 160 } },
        { { 300, 3000 }, { 240, 600 } },
        { { 640, 480 }, { 640, 480 } },
        { { 0, 0 }, { 240, 160 } },
    };
    for (const auto& [image, expected] : cases)
        EXPECT_EQ(AppDelegate::gifPreviewContentSize(image), expected) << image.width() << "x" << image.height();
}

TEST(PopoverPlacement, UnderTheIconInsideTheScreenOrAboveAnIconAtTheBottom)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(350, 360);
    EXPECT_EQ(Popover::placement(QRect(1000, 0, 24, 24), size, screen), QPoint(1012 - 175, 28));
    EXPECT_EQ(Popover::placement(QRect(1896, 0, 24, 24), size, screen), QPoint(1920 - 350, 28));
    EXPECT_EQ(Popover::placement(QRect(0, 0, 24, 24), size, screen), QPoint(0, 28));
    EXPECT_EQ(Popover::placement(QRect(1000, 1056, 24, 24), size, screen), QPoint(837, 1056 - 4 - 360));
}

} // namespace
} // namespace glimplet
