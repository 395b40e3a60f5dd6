/*
 * Tests of the window controller that opens one capture or a stack of captures, builds each page's
 * document and keeps its project files on disk. Helpers read and write raw files, read back a
 * page's stored padding and capture log lines, and the fixture opens controllers on the harness
 * store, timer and services. The tests cover window size and root view by page count, the order in
 * which a document's starting look is chosen, clamping of the remembered stack page, and the
 * autosave debounce in harness time. They also cover flushing on close, keeping a damaged project
 * aside before any save, logging failed writes, and stack export with its refusal.
 */
#include "editor/window/EditorWindowController.h"

#include "core/AppSettings.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditorProjectAutosave.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/StackEditorSelection.h"
#include "support/EditorHarness.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

// Id of a built-in recipe; the test that uses it checks its padding before relying on it.
const QUuid kDarkStage { QStringLiteral("87654321-0000-4000-8000-000000000003") };

// Gives an empty array when the file can't be opened, so a missing file reads the same as an empty
// one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // On failure the ASSERT records a fatal failure and returns from this helper only; the calling
    // test keeps running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The padding stored in a page's project file, or nothing when there is no readable one.
std::optional<double> storedPadding(const EditorProjectStore& store, const QString& capturePath)
{
    // A failed load and a load that found no project both give nullopt; only a loaded project
    // yields a padding.
    auto loaded = store.load(capturePath);
    if (!loaded || !*loaded)
        return std::nullopt;
    return (*loaded)->padding;
}

// Log lines of the editor written while the object lives.
class LogCapture {
public:
    LogCapture()
    {
        // The lines are static, so each capture starts by clearing what an earlier one collected.
        s_lines.clear();
        // Keeps the handler that was installed before, so the destructor can put it back.
        s_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(s_previous); }
    QStringList lines() const { return s_lines; }

private:
    // Type and context are ignored; every message is kept, whatever its level.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        s_lines.append(message);
    }
    // Static because a Qt message handler is a plain function pointer with nowhere to hold object
    // state.
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

class EditorWindowControllerTest : public ::testing::Test {
protected:
    // The first page is the one the window opens on, so the list must not be empty.
    std::unique_ptr<EditorWindowController> open(
        const QList<CaptureItem>& pages, std::function<void(QUuid)> onClose = {})
    {
        // By default, closing records the reported id in the fixture's list.
        if (!onClose)
            onClose = [this](QUuid id) { closed.append(id); };
        return std::make_unique<EditorWindowController>(
            pages.first(), pages, settings, harness.store, std::move(onClose), harness.services());
    }
    EditorHarness harness;
    AppSettings settings { harness.defaults };
    QList<QUuid> closed;
};

TEST_F(EditorWindowControllerTest, WindowSizeAndRootViewFollowThePageCount)
{
    const CaptureItem a = harness.captureItem(harness.writeCapture(QStringLiteral("a.png")));
    const CaptureItem b = harness.captureItem(harness.writeCapture(QStringLiteral("b.png")));

    struct Case {
        QList<CaptureItem> pages;
        int pageCount;
        QSize size;
        QSize minimum;
        bool stack;
    };
    // An empty list still counts as one page, the opened item. Two pages widen the window and its
    // minimum by 150 points, for the stack's page strip.
    for (const Case& c : { Case { {}, 1, { 1080, 760 }, { 860, 600 }, false },
             Case { { a }, 1, { 1080, 760 }, { 860, 600 }, false },
             Case { { a, b }, 2, { 1230, 760 }, { 1010, 600 }, true } }) {
        // Built on the stack, so each case's controller is destroyed before the next one is made.
        EditorWindowController controller(
            a, c.pages, settings, harness.store, [](QUuid) {}, harness.services());
        EXPECT_EQ(controller.pageCount(), c.pageCount);
        EXPECT_EQ(controller.stackItems().size(), c.pageCount);
        EXPECT_EQ(controller.window()->size(), c.size);
        EXPECT_EQ(controller.window()->minimumSize(), c.minimum);
        EXPECT_EQ(controller.window()->windowTitle(), QStringLiteral("Glimplet"));
        // The controller builds its window without showing it.
        EXPECT_FALSE(controller.window()->isVisible());
        ASSERT_NE(controller.editorView(), nullptr);
        // The stack view is found by object name, and only a multi-page window has one.
        EXPECT_EQ(
            controller.window()->findChild<QWidget*>(QStringLiteral("StackEditorView")) != nullptr, c.stack);
        // Only a stack's editor offers "Save all screenshots…".
        EXPECT_EQ(bool(controller.editorView()->model().onExportAll()), c.stack);
    }
}

TEST_F(EditorWindowControllerTest, ImageSizeFallsBackForAnUnreadableCapture)
{
    const CaptureItem good
        = harness.captureItem(harness.writeCapture(QStringLiteral("good.png"), QSize(300, 200)));
    // A file with text in it, which can't be decoded as an image.
    const QString broken = harness.folder.filePath(QStringLiteral("broken.png"));
    writeAll(broken, "not an image");
    EXPECT_EQ(EditorWindowController::loadImageSize(good), QSizeF(300, 200));
    // An unreadable capture falls back to 1200 × 800 rather than failing.
    EXPECT_EQ(EditorWindowController::loadImageSize(harness.captureItem(broken)), QSizeF(1200, 800));
    // The window still opens.
    auto controller = open({ harness.captureItem(broken) });
    EXPECT_EQ(controller->editorView()->model().imageSize(), QSizeF(1200, 800));
}

TEST_F(EditorWindowControllerTest, MakeDocumentChoosesProjectThenRememberedStyleThenAutomaticRecipe)
{
    const QList<MacRecipe> builtIn = MacRecipeLibrary::makeBuiltInRecipes();
    const MacRecipe darkStage = *std::find_if(
        builtIn.begin(), builtIn.end(), [](const MacRecipe& r) { return r.id == kDarkStage; });
    // The test's expectation of 62 rests on this recipe's padding, so it is checked first.
    ASSERT_EQ(darkStage.treatment.padding, 62);

    // none has no project file, saved has a valid one, damaged has unreadable JSON.
    enum class Project { none, saved, damaged };
    struct Case {
        const char* name;
        Project project;
        bool rememberedStyle;
        bool automaticRecipe;
        double padding;
        bool damaged;
    };
    // Precedence, highest first: a saved project (50), a remembered style (44), the automatic
    // recipe (62), then the built-in look (28). A damaged project counts as none for the look but
    // is still reported.
    const Case cases[] = {
        { "saved project wins", Project::saved, true, true, 50, false },
        { "remembered style, no recipe", Project::none, true, true, 44, false },
        { "automatic recipe", Project::none, false, true, 62, false },
        { "built-in look", Project::none, false, false, 28, false },
        { "damaged project counts as none", Project::damaged, false, true, 62, true },
        { "damaged project with remembered style", Project::damaged, true, true, 44, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh defaults per case, so a style remembered in one case can't leak into the next.
        UserDefaults defaults { QString() };
        MacRecipeLibrary recipes(harness.folder.filePath(QStringLiteral("r")), defaults);
        recipes.setDefaultRecipeID(c.automaticRecipe ? std::optional<QUuid>(kDarkStage) : std::nullopt);
        // Setting padding on a document backed by these defaults is what leaves 44 remembered in
        // them; the document itself is dropped at the end of the block.
        if (c.rememberedStyle) {
            EditorDocument styled(std::nullopt, std::make_shared<EditorStylePreferences>(defaults));
            styled.setPadding(44);
        }
        const QString path = harness.writeCapture(QStringLiteral("%1.png").arg(c.name));
        if (c.project == Project::saved) {
            // The saved project is built on separate defaults, so saving it leaves no remembered
            // style in the case's own.
            UserDefaults elsewhere { QString() };
            EditorDocument saved(std::nullopt, std::make_shared<EditorStylePreferences>(elsewhere));
            saved.setPadding(50);
            ASSERT_TRUE(harness.store.save(saved.makeSnapshot(), path));
        } else if (c.project == Project::damaged) {
            // A truncated JSON object, which can't be parsed as a project.
            writeAll(harness.projectPath(path), "{ \"version\": ");
        }
        auto made = EditorWindowController::makeDocument(
            harness.captureItem(path), harness.store, defaults, recipes);
        ASSERT_TRUE(made.document);
        EXPECT_EQ(made.document->padding(), c.padding);
        EXPECT_EQ(made.damagedProject, c.damaged);
        // Building a document writes nothing.
        EXPECT_EQ(QFileInfo::exists(harness.projectPath(path)), c.project != Project::none);
    }
}

TEST_F(EditorWindowControllerTest, RememberedStackPageIsClamped)
{
    QList<CaptureItem> pages;
    for (const char* name : { "one.png", "two.png", "three.png" })
        pages.append(harness.captureItem(harness.writeCapture(QString::fromLatin1(name))));
    // The key is a fixed prefix and the first page's cleaned local path, so it is tied to the
    // stack's first capture.
    const QString key = StackEditorSelection::makeKey(pages.first());
    EXPECT_EQ(
        key, QStringLiteral("Glimplet.stackPosition.") + QDir::cleanPath(pages.first().url.toLocalFile()));

    struct Case {
        std::optional<qint64> stored;
        int index;
    };
    // A stored 7 with three pages clamps to the last index 2; -1 clamps to 0; no stored value
    // starts at 0; a valid 1 is kept.
    for (const Case& c : { Case { 7, 2 }, Case { -1, 0 }, Case { std::nullopt, 0 }, Case { 1, 1 } }) {
        // Each case sets or removes the key before both the selection and the controller read it.
        if (c.stored)
            harness.defaults.setInteger(key, *c.stored);
        else
            harness.defaults.remove(key);
        EXPECT_EQ(StackEditorSelection(pages, harness.defaults).index(), c.index);
        auto controller = open(pages);
        EXPECT_EQ(controller->stackSelection().index(), c.index);
        // The editor opens on the page at the clamped index.
        EXPECT_EQ(controller->editorView()->model().item().id, pages[c.index].id);
    }
}

TEST_F(EditorWindowControllerTest, ABurstOfChangesWritesOncePerPageAfterItsLastChange)
{
    const QString a = harness.writeCapture(QStringLiteral("a.png"));
    const QString b = harness.writeCapture(QStringLiteral("b.png"));
    auto controller = open({ harness.captureItem(a), harness.captureItem(b) });
    // Documents are reached by page index and stay owned by the controller.
    EditorDocument& first = controller->document(0);
    EditorDocument& second = controller->document(1);

    // Changes of the first page at 0, 100, … 400 ms, of the second at 500 ms.
    for (int i = 1; i <= 5; ++i) {
        first.setPadding(30 + i);
        harness.timer.advance(100ms);
    }
    // The second page's only change comes at 500 ms, after the loop's five steps of 100 ms.
    second.setCornerRadius(3);
    // One pending write per page, and the redraw of the second page's thumbnail in the stack's page strip
    // (its backdrop has just been shared from the first page).
    EXPECT_EQ(harness.timer.pendingCount(), 3) << "one pending write per page";
    // A page is written 350 ms after its last change: the first page's last change was at 400 ms,
    // so nothing is written at 749 ms and the write comes at 750 ms.
    harness.timer.advance(249ms);
    EXPECT_FALSE(QFileInfo::exists(harness.projectPath(a))) << "written before the page settled";
    harness.timer.advance(1ms);
    // The write finishes off the timer, so its file is waited for.
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return QFileInfo::exists(harness.projectPath(a)); }));
    // Only the last value of the burst is stored: 30 + 5.
    EXPECT_EQ(storedPadding(harness.store, a), 35);
    EXPECT_FALSE(QFileInfo::exists(harness.projectPath(b)));
    // At 850 ms the second page is 350 ms past its change at 500 ms, and no timer is left pending
    // after that.
    harness.timer.advance(100ms);
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return QFileInfo::exists(harness.projectPath(b)); }));
    EXPECT_EQ(harness.store.load(b)->value().cornerRadius, 3);
    EXPECT_EQ(harness.timer.pendingCount(), 0);
}

TEST_F(EditorWindowControllerTest, AutosaveCountsOneWritePerPagePerBurst)
{
    const QString a = harness.writeCapture(QStringLiteral("a.png"));
    EditorDocument document(std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults));
    // An autosave of its own on the harness timer, with just this one page.
    EditorProjectAutosave own(harness.store, harness.timer);
    own.addPage(document, a, false);
    // Twenty changes with no time between them make a single burst.
    for (int i = 0; i < 20; ++i)
        document.setPadding(i);
    harness.timer.advance(350ms);
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return own.finishedWrites() == 1; }));
    // Five more seconds bring no further write, since nothing changed after the burst.
    harness.timer.advance(5s);
    QCoreApplication::processEvents();
    EXPECT_EQ(own.finishedWrites(), 1);
    // The one write holds the burst's last value, 19.
    EXPECT_EQ(storedPadding(harness.store, a), 19);
}

TEST_F(EditorWindowControllerTest, ClosingFlushesEveryPageBeforeReportingAndCarriesTheSelectedBackdrop)
{
    QList<CaptureItem> pages;
    for (const char* name : { "p1.png", "p2.png", "p3.png" })
        pages.append(harness.captureItem(harness.writeCapture(QString::fromLatin1(name))));
    // Stores page index 1 as the remembered stack page, so the second page is the one selected
    // when the window opens.
    harness.defaults.setInteger(StackEditorSelection::makeKey(pages.first()), 1);

    QStringList filesAtClose;
    // The callback reads every page's file when close is reported, so it only sees values flushed
    // before the report.
    auto controller = open(pages, [&](QUuid id) {
        closed.append(id);
        for (const CaptureItem& page : pages) {
            if (auto padding = storedPadding(harness.store, page.url.toLocalFile()))
                filesAtClose.append(QString::number(*padding));
        }
    });
    // The selected page's backdrop padding and mode are to be carried to every page.
    controller->document(1).setPadding(77);
    controller->document(1).setBackgroundMode(BackgroundMode::solid);
    // Added right before close, with no timer step in between, so only the close flush can write
    // it.
    const QUuid arrow = controller->document(2).addArrow(); // not yet written when the window closes
    controller->close();

    ASSERT_EQ(closed, QList<QUuid> { pages.first().id });
    EXPECT_EQ(
        filesAtClose, (QStringList { QStringLiteral("77"), QStringLiteral("77"), QStringLiteral("77") }));
    for (const CaptureItem& page : pages)
        EXPECT_EQ(harness.store.load(page.url.toLocalFile())->value().backgroundMode, BackgroundMode::solid);
    const auto arrows = harness.store.load(pages[2].url.toLocalFile())->value().arrows;
    ASSERT_EQ(arrows.size(), 1);
    EXPECT_EQ(arrows.first().id, arrow);
    // Closing again reports nothing more.
    controller->close();
    EXPECT_EQ(closed.size(), 1);
}

TEST_F(EditorWindowControllerTest, OpeningAndClosingWithoutEditsStillWritesEveryPage)
{
    const QString a = harness.writeCapture(QStringLiteral("a.png"));
    const QString b = harness.writeCapture(QStringLiteral("b.png"));
    auto controller = open({ harness.captureItem(a), harness.captureItem(b) });
    // Closing writes a project for every page even though nothing was changed.
    controller->close();
    EXPECT_TRUE(QFileInfo::exists(harness.projectPath(a)));
    EXPECT_TRUE(QFileInfo::exists(harness.projectPath(b)));
    // The project is a hidden file next to the capture, named after its base name.
    EXPECT_EQ(QFileInfo(harness.projectPath(a)).fileName(), QStringLiteral(".a.glimplet.json"));
}

TEST_F(EditorWindowControllerTest, EditsReachTheDiskWithinASecondAndSurviveAReopen)
{
    // The real event-loop timer, as the program runs.
    Timer& realTimer = Timer::system();
    // The same services as the harness, but with the real timer, so autosave runs on real time.
    EditorServices services { harness.usage, harness.alerts, harness.defaults, harness.recipes, realTimer,
        harness.rasters, harness.detector, harness.characters, harness.clock, harness.recognizer,
        harness.pasteboard, harness.filePanels };
    const QString path = harness.writeCapture(QStringLiteral("shot.png"));
    const CaptureItem item = harness.captureItem(path);
    QUuid arrow;
    {
        EditorWindowController controller(
            item, {}, settings, harness.store, [](QUuid) {}, services);
        controller.document(0).setPadding(61);
        arrow = controller.document(0).addArrow(QPointF(0.1, 0.2), QPointF(0.6, 0.7));
        // Waits up to one second for the arrow to show up in the stored project.
        ASSERT_TRUE(EditorHarness::waitUntil(
            [&] {
                auto loaded = harness.store.load(path);
                return loaded && *loaded && (*loaded)->arrows.size() == 1;
            },
            1000ms));
        // Gone without closing: what is on disk is the autosave.
    }
    // Reopening the same item loads the project the autosave wrote.
    EditorWindowController reopened(
        item, {}, settings, harness.store, [](QUuid) {}, services);
    EXPECT_EQ(reopened.document(0).padding(), 61);
    ASSERT_EQ(reopened.document(0).arrows().size(), 1);
    EXPECT_EQ(reopened.document(0).arrows().first().id, arrow);
    EXPECT_EQ(reopened.document(0).arrows().first().end, QPointF(0.6, 0.7));
}

TEST_F(EditorWindowControllerTest, ADamagedProjectIsKeptAsideBeforeEverySavePath)
{
    // A cut-off project that can't be parsed.
    const QByteArray damaged = "{ \"version\": 3, \"padding\": ";
    // The damaged file goes aside both when the autosave writes and when closing writes.
    for (const bool byAutosave : { true, false }) {
        SCOPED_TRACE(byAutosave ? "autosave" : "close");
        const QString path
            = harness.writeCapture(byAutosave ? QStringLiteral("auto.png") : QStringLiteral("close.png"));
        writeAll(harness.projectPath(path), damaged);
        auto controller = open({ harness.captureItem(path) });
        if (byAutosave) {
            controller->document(0).setPadding(40);
            harness.timer.advance(350ms);
            ASSERT_TRUE(EditorHarness::waitUntil([&] { return storedPadding(harness.store, path) == 40.0; }));
        } else {
            controller->close();
        }
        // The aside copy holds the damaged bytes unchanged, and a readable project now stands in
        // the file's place.
        EXPECT_EQ(readAll(harness.store.damagedProjectURL(path)), damaged);
        EXPECT_TRUE(storedPadding(harness.store, path).has_value());
        // Kept aside once: a later write leaves the aside copy alone.
        controller->document(0).setPadding(41);
        // saveAllPages writes at once, without waiting for the autosave delay.
        controller->saveAllPages();
        // The damaged file is kept aside once: the second write leaves the aside copy as it was.
        EXPECT_EQ(readAll(harness.store.damagedProjectURL(path)), damaged);
        EXPECT_EQ(storedPadding(harness.store, path), 41);
    }
}

TEST_F(EditorWindowControllerTest, WhileTheDamagedFileCannotGoAsideNothingReplacesIt)
{
    const QString path = harness.writeCapture(QStringLiteral("stuck.png"));
    const QByteArray damaged = "not json";
    writeAll(harness.projectPath(path), damaged);
    // A folder in the aside copy's place makes moving the file there fail.
    QDir().mkpath(harness.store.damagedProjectURL(path) + QStringLiteral("/occupied"));
    auto controller = open({ harness.captureItem(path) });
    // Log capture starts after opening, so only the close's messages are counted.
    LogCapture log;
    controller->close();
    // The damaged file is left in place rather than overwritten, and exactly one failure line is
    // logged.
    EXPECT_EQ(readAll(harness.projectPath(path)), damaged);
    EXPECT_TRUE(
        log.lines().filter(QStringLiteral("Glimplet could not save editable project for stuck.png: ")).size()
        == 1)
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(EditorWindowControllerTest, AFailedWriteIsLoggedAndLeavesTheOldFile)
{
    const QString path = harness.writeCapture(QStringLiteral("keep.png"));
    auto controller = open({ harness.captureItem(path) });
    // A first good write, so there is an old file to keep.
    controller->document(0).setPadding(33);
    controller->saveAllPages();
    const QByteArray before = readAll(harness.projectPath(path));
    ASSERT_FALSE(before.isEmpty());

    LogCapture log;
    // A number that cannot be written makes the save fail before anything is replaced.
    controller->document(0).setPadding(std::numeric_limits<double>::quiet_NaN());
    // Both the autosave at 350 ms and the direct save fail, so two lines are logged.
    harness.timer.advance(350ms);
    controller->saveAllPages();
    EXPECT_EQ(readAll(harness.projectPath(path)), before);
    EXPECT_EQ(
        log.lines().filter(QStringLiteral("Glimplet could not save editable project for keep.png: ")).size(),
        2)
        << log.lines().join(QLatin1Char('\n')).toStdString();

    // The editor stays usable: the next good state is written.
    controller->document(0).setPadding(34);
    controller->saveAllPages();
    EXPECT_EQ(storedPadding(harness.store, path), 34);
}

} // namespace
} // namespace glimplet

namespace glimplet {
namespace {

TEST_F(EditorWindowControllerTest, SaveAllOfAThreePageStackWritesThreeEditedPngsWithTheSharedBackdrop)
{
    QList<CaptureItem> pages;
    for (const char* name : { "p1.png", "p2.png", "p3.png" })
        pages.append(harness.captureItem(harness.writeCapture(QString::fromLatin1(name))));
    auto controller = open(pages);
    const QString out = harness.folder.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    harness.filePanels.folderAnswers.push_back(out);
    // Padding of the selected first page, carried to every page before export.
    controller->document(0).setPadding(40); // the selected page's backdrop goes to every page first

    // Only a stack's model sets this callback; a single capture leaves it empty.
    const std::function<void()>& exportAll = controller->editorView()->model().onExportAll();
    ASSERT_TRUE(exportAll);
    // The harness folder panel answers with the output folder pushed above.
    exportAll();

    EXPECT_TRUE(harness.alerts.shown.isEmpty());
    const QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
    // Each page is saved as its base name plus " — Edited.png", and nothing else lands in the
    // folder.
    ASSERT_EQ(files,
        (QStringList { QStringLiteral("p1 — Edited.png"), QStringLiteral("p2 — Edited.png"),
            QStringLiteral("p3 — Edited.png") }));
    for (const QString& file : files)
        EXPECT_EQ(QImage(QDir(out).filePath(file)).size(), QSize(2400 + 160, 1800 + 160)) << qPrintable(file);

    // A single capture has no Save all.
    auto single = open({ pages.first() });
    EXPECT_FALSE(single->editorView()->model().onExportAll());
}

TEST_F(EditorWindowControllerTest, RefusedStackExportShowsItsAlert)
{
    QList<CaptureItem> pages;
    for (const char* name : { "p1.png", "p2.png" })
        pages.append(harness.captureItem(harness.writeCapture(QString::fromLatin1(name))));
    auto controller = open(pages);
    RedactionSettings redaction = controller->document(1).redaction();
    // Showing the redacted view on one page is enough to refuse the whole stack export.
    redaction.showingRedacted = true;
    controller->document(1).setRedaction(redaction);

    // The callback is called directly; it is present because this is a two-page stack.
    controller->editorView()->model().onExportAll()();

    ASSERT_EQ(harness.alerts.shown.size(), 1);
    EXPECT_EQ(harness.alerts.shown.first().messageText, QStringLiteral("Couldn’t export the stack"));
    EXPECT_EQ(harness.alerts.shown.first().informativeText,
        QStringLiteral("Review the redactions for each screenshot before exporting."));
    // The refusal comes before any folder is asked for, so the folder panel is never shown.
    EXPECT_TRUE(harness.filePanels.folderRequests.isEmpty());
}

} // namespace
} // namespace glimplet
