/*
 * Drives the real MenuBarPopoverView over the fixture's capture library, with a fake workspace and
 * clock. Each callback appends a readable line to calls, so a test can check the order of commands
 * afterwards. Rows are found by object name and matched to shownCaptureIDs, which fixes their
 * on-screen order. The tests cover following the library as captures are added and deleted,
 * reusing row widgets and thumbnails, deferring thumbnail decoding while hidden, stacks, missing
 * files, hover state, and the route each button takes back through its callback.
 */
#include "app/shell/MenuBarPopoverView.h"

#include "ShellFixture.h"
#include "app/shell/AnimatedCaptureAction.h"
#include "app/shell/RecentCaptureThumbnail.h"
#include "capture/overlays/repeated/ScreenshotStackPreview.h"
#include "support/FakeClock.h"
#include "support/FakeWorkspace.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

using namespace glimplet;

namespace {

class MenuBarPopoverViewTest : public ShellFixture {
protected:
    // Each callback records its name and, for row actions, the capture's file name, for example
    // "edit clip.gif", so the expected list at the end reads like the clicks that made it.
    std::unique_ptr<MenuBarPopoverView> makeView()
    {
        PopoverCallbacks callbacks;
        callbacks.onCapture = [this](CaptureMode mode) { calls.append(QStringLiteral("capture %1").arg(toRaw(mode))); };
        const auto record = [this](const char* name) {
            return [this, name](const CaptureItem& item) {
                calls.append(QString::fromLatin1(name) + QLatin1Char(' ') + item.url.fileName());
            };
        };
        callbacks.onEdit = record("edit");
        callbacks.onCopy = record("copy");
        callbacks.onSave = record("save");
        callbacks.onDelete = record("delete");
        callbacks.onViewAll = [this] { calls.append("viewAll"); };
        callbacks.onSettings = [this] { calls.append("settings"); };
        callbacks.onScreenRecordingSetup = [this] { calls.append("setup"); };
        callbacks.onQuit = [this] { calls.append("quit"); };
        // The view is shown at once because the thumbnail test below shows it decodes nothing
        // while hidden.
        auto view = std::make_unique<MenuBarPopoverView>(state(), callbacks, workspace, clock);
        view->show();
        return view;
    }

    // The row widgets in the order shown.
    static QList<QWidget*> rows(const MenuBarPopoverView& view)
    {
        // Walks the ids in shown order and keeps only visible rows with a matching captureID,
        // because a dropped row can linger as a hidden child until its deferred deletion runs.
        QList<QWidget*> shown;
        for (const QUuid& id : view.shownCaptureIDs()) {
            for (QWidget* row : view.findChildren<QWidget*>(QStringLiteral("recentRow"))) {
                if (row->property("captureID").toUuid() == id && row->isVisibleTo(&view))
                    shown.append(row);
            }
        }
        return shown;
    }

    // Collects non-empty label texts, so an unset label does not shift the expected list.
    static QStringList labelsOf(QWidget* row)
    {
        QStringList texts;
        for (QLabel* label : row->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts.append(label->text());
        return texts;
    }

    FakeWorkspace workspace;
    // The clock runs 330 seconds ahead of real time, so a capture made now reads "5 min. ago" (330
    // s is 5 whole minutes).
    FakeClock clock { QDateTime::currentDateTimeUtc().addSecs(330) };
    QStringList calls;
};

} // namespace

TEST_F(MenuBarPopoverViewTest, showsTheThreeNewestEntriesAndFollowsTheLibrary)
{
    auto view = makeView();
    // Empty library: the popover has its fixed size and shows the empty state with no rows.
    EXPECT_EQ(view->size(), QSize(350, 360));
    EXPECT_TRUE(view->findChild<QWidget*>("emptyState")->isVisibleTo(view.get()));
    EXPECT_EQ(view->findChild<QLabel*>("emptyTitle")->text(), "No captures yet");
    EXPECT_TRUE(rows(*view).isEmpty());

    QList<CaptureItem> items;
    for (const char* name : { "1.png", "2.png", "3.png", "4.png", "5.png" })
        items.append(add(writePNG(capturePath(name))));
    EXPECT_FALSE(view->findChild<QWidget*>("emptyState")->isVisibleTo(view.get()));
    // Five captures give three rows, newest first: 5, 4, 3.
    EXPECT_EQ(view->shownCaptureIDs(), (QList<QUuid> { items[4].id, items[3].id, items[2].id }));
    ASSERT_EQ(rows(*view).size(), 3);
    EXPECT_EQ(labelsOf(rows(*view)[0]), (QStringList { "Screenshot", "5 min. ago" }));

    // A row keeps its thumbnail while other rows come and go.
    auto* thumbnail = rows(*view)[1]->findChild<RecentCaptureThumbnail*>();
    ASSERT_NE(thumbnail, nullptr);
    // Decoded off the main thread: it arrives through the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !thumbnail->image().isNull(); }, 5000));
    ASSERT_TRUE(state().deleteCapture(items[4]).has_value());
    EXPECT_EQ(view->shownCaptureIDs(), (QList<QUuid> { items[3].id, items[2].id, items[1].id }));
    // After the newest is deleted, the row of item 4 moves from second to first and keeps the same
    // thumbnail widget, so its image is not decoded again.
    EXPECT_EQ(rows(*view)[0]->findChild<RecentCaptureThumbnail*>(), thumbnail);
    // The removed row is deleted later, so posted deletes are run before the children are counted;
    // without this a fourth recentRow would remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // lets the dropped row go
    EXPECT_EQ(view->findChildren<QWidget*>("recentRow").size(), 3);
}

TEST_F(MenuBarPopoverViewTest, aClosedPopoverReadsNoThumbnailUntilItOpens)
{
    auto view = makeView();
    view->hide();
    add(writePNG(capturePath("while-closed.png")));
    auto* thumbnail = view->findChild<RecentCaptureThumbnail*>();
    ASSERT_NE(thumbnail, nullptr);
    // Waits long enough for a background decode to arrive, to show that none was started while
    // hidden.
    QTest::qWait(200);
    EXPECT_TRUE(thumbnail->image().isNull());
    view->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !thumbnail->image().isNull(); }, 5000));
}

TEST_F(MenuBarPopoverViewTest, aStackCountsOnceAndAMissingFileShowsThePlaceholder)
{
    const CaptureItem single = add(writePNG(capturePath("single.png")));
    const QUuid stack = QUuid::createUuid();
    for (const char* name : { "s1.png", "s2.png", "s3.png", "s4.png" })
        add(writePNG(capturePath(name)), stack);
    ASSERT_TRUE(QFile::remove(single.url.toLocalFile()));

    auto view = makeView();
    const QList<QWidget*> shown = rows(*view);
    // Five captures make two rows: four pages that share one stack id count once, shown newest
    // first before the older single capture.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(labelsOf(shown[0]).first(), "Screenshot stack \u00b7 4");
    auto* preview = shown[0]->findChild<ScreenshotStackPreview*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->urls().size(), 4);
    EXPECT_EQ(preview->urls().first().fileName(), "s1.png");
    EXPECT_EQ(preview->accessibleName(), "4 screenshots in stack");

    auto* thumbnail = shown[1]->findChild<RecentCaptureThumbnail*>();
    ASSERT_NE(thumbnail, nullptr);
    // The single capture's file was removed, so its thumbnail stays null (the placeholder), yet
    // the row still has all four actions.
    EXPECT_TRUE(thumbnail->image().isNull());
    EXPECT_EQ(shown[1]->findChildren<AnimatedCaptureAction*>().size(), 4);
}

TEST_F(MenuBarPopoverViewTest, hoverMovesBetweenRowsInEitherEventOrder)
{
    const CaptureItem a = add(writePNG(capturePath("a.png")));
    const CaptureItem b = add(writePNG(capturePath("b.png")));
    auto view = makeView();

    view->rowEntered(a.id);
    view->rowLeft(a.id);
    EXPECT_FALSE(view->hoveredCaptureID().has_value());

    // Enter the next row before leaving the first, and the other way round.
    view->rowEntered(a.id);
    view->rowEntered(b.id);
    // Leaving a row that is no longer hovered must not clear the hover that moved on to the next
    // row, whichever event comes first.
    view->rowLeft(a.id);
    EXPECT_EQ(view->hoveredCaptureID(), b.id);
    view->rowLeft(b.id);
    view->rowEntered(a.id);
    EXPECT_EQ(view->hoveredCaptureID(), a.id);

    // Only the hovered row's actions take clicks.
    const QList<QWidget*> shown = rows(*view);
    // Rows are newest first, so b comes first; only a, the hovered row, has actions that take the
    // mouse.
    QWidget* barOfB = shown[0]->findChild<QWidget*>("recentActions");
    QWidget* barOfA = shown[1]->findChild<QWidget*>("recentActions");
    EXPECT_TRUE(barOfB->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(barOfA->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A capture that leaves the library is hovered no more.
    ASSERT_TRUE(state().deleteCapture(a).has_value());
    EXPECT_FALSE(view->hoveredCaptureID().has_value());
}

TEST_F(MenuBarPopoverViewTest, aRowHoveredWhenThePopoverClosesIsAtRestWhenItOpensAgain)
{
    const CaptureItem a = add(writePNG(capturePath("a.png")));
    auto view = makeView();
    view->rowEntered(a.id);
    QWidget* actions = view->findChild<QWidget*>(QStringLiteral("recentActions"));
    ASSERT_NE(actions, nullptr);
    ASSERT_FALSE(actions->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A click on the row opens the capture and closes the popover under the pointer: no leave event.
    view->hide();
    view->show();
    EXPECT_FALSE(view->hoveredCaptureID().has_value());
    EXPECT_TRUE(actions->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "the hidden actions take no clicks";
}

TEST_F(MenuBarPopoverViewTest, everyCommandGoesBackThroughItsCallback)
{
    add(writePNG(capturePath("still.png")));
    add(writeGIF(capturePath("clip.gif")));
    auto view = makeView();

    // Capture buttons are found by the raw number of their mode, and each click is recorded as
    // "capture" plus that number.
    for (const char* raw : { "1", "3", "5" })
        QTest::mouseClick(view->findChild<QAbstractButton*>(raw), Qt::LeftButton);
    EXPECT_EQ(view->findChild<QAbstractButton*>("1")->toolTip(), "Capture Area \u00b7 Alt+Shift+S or Alt+Shift+1");

    const QList<QWidget*> shown = rows(*view);
    ASSERT_EQ(shown.size(), 2);
    // A click on the content opens the capture.
    QTest::mouseClick(shown[0]->findChild<QWidget*>("recentContent"), Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(shown[0]->findChild<QWidget*>("recentContent")->toolTip(), "Drag this GIF into Files or another app");

    // Hovering the still's row makes its actions clickable; unhovered actions ignore the mouse and
    // the clicks would not be recorded.
    view->rowEntered(view->shownCaptureIDs().at(1));
    const QList<AnimatedCaptureAction*> actions = shown[1]->findChildren<AnimatedCaptureAction*>();
    ASSERT_EQ(actions.size(), 4);
    QStringList helps;
    for (AnimatedCaptureAction* action : actions) {
        helps.append(action->helpText());
        QTest::mouseClick(action, Qt::LeftButton);
    }
    EXPECT_EQ(helps, (QStringList { "Edit", "Copy", "Save", "Delete" }));
    EXPECT_EQ(shown[0]->findChildren<AnimatedCaptureAction*>().first()->helpText(), "Preview GIF");

    QTest::mouseClick(view->findChild<QToolButton*>("viewAll"), Qt::LeftButton);
    QTest::mouseClick(view->findChild<QToolButton*>("settings"), Qt::LeftButton);
    QTest::mouseClick(view->findChild<QToolButton*>("quit"), Qt::LeftButton);
    QMenu* menu = view->findChild<QToolButton*>("share")->menu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Screen Recording Setup\u2026");
    EXPECT_EQ(menu->actions()[1]->text(), "Show App in Files");
    menu->actions()[0]->trigger();
    // Reveal uses the path set here, and the workspace records it instead of opening a file
    // manager.
    view->setApplicationPath("/opt/glimplet/glimplet");
    menu->actions()[1]->trigger();

    // Setup is recorded last because its menu action is triggered after the quit click.
    EXPECT_EQ(calls,
        (QStringList { "capture 1", "capture 3", "capture 5", "edit clip.gif", "edit still.png", "copy still.png",
            "save still.png", "delete still.png", "viewAll", "settings", "quit", "setup" }));
    EXPECT_EQ(workspace.revealed, (QList<QStringList> { { "/opt/glimplet/glimplet" } }));
}
