/*
 * Tests the capture library window by building a CaptureLibraryView over the fixture's state and
 * giving it action callbacks that only log what they were asked to do. Each test first writes,
 * labels or stacks captures, and only then touches view(), so the view reads that state when it is
 * built. The tests then drive the search field, label picker, hovered cards, context menu and
 * label sheet. They check the grid, the summary counts and the ordered log in calls.
 */
#include "app/shell/CaptureLibraryView.h"

#include "ShellFixture.h"
#include "app/shell/CaptureLabelEditor.h"
#include "app/shell/CaptureLibraryCard.h"
#include "app/shell/CaptureLibraryGrid.h"
#include "capture/overlays/repeated/ScreenshotStackPreview.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

using namespace glimplet;

namespace {

class CaptureLibraryViewTest : public ShellFixture {
protected:
    CaptureLibraryView& view()
    {
        if (!m_view) {
            // Returns a callback tagged with one action word. For example, the "copy" callback,
            // called with a.png, appends "copy a.png".
            const auto record = [this](const char* what) {
                return [this, what](const CaptureItem& item) {
                    calls.append(QString::fromLatin1(what) + QLatin1Char(' ') + namesOf({ item }).first());
                };
            };
            m_view = std::make_unique<CaptureLibraryView>(state(), record("edit"), record("copy"), record("save"),
                record("reveal"),
                [this](const CaptureItem& item) {
                    calls.append(QStringLiteral("delete ") + namesOf({ item }).first());
                    EXPECT_TRUE(state().deleteStack(item).has_value());
                },
                [this] { calls.append("import"); }, [this] { calls.append("folder"); });
            // isVisible checks on cards need a shown window, and the number of cards made depends
            // on this fixed viewport.
            m_view->resize(1000, 700);
            m_view->show();
        }
        return *m_view;
    }

    // File names of the grid's items, in grid order, after the current filter.
    QStringList cardNames() { return namesOf(view().grid()->items()); }
    // Can return null, because cards are made only near the visible area (see the scrolling test).
    CaptureLibraryCard* card(const QString& name) { return view().grid()->cardFor(item(name).id); }
    QComboBox* picker() { return view().findChild<QComboBox*>(); }

    // Matches the tooltip exactly among every descendant of type Button. If none matches, it
    // records a non-fatal failure and returns null.
    template <typename Button> Button* buttonWithTip(QWidget* parent, const QString& tip)
    {
        for (Button* button : parent->findChildren<Button*>()) {
            if (button->toolTip() == tip)
                return button;
        }
        ADD_FAILURE() << "no button " << tip.toStdString();
        return nullptr;
    }

    QStringList calls;

private:
    std::unique_ptr<CaptureLibraryView> m_view;
};

// With no captures, the content stack shows the "emptyLibrary" page, but the header's import and
// folder buttons still fire their callbacks.
TEST_F(CaptureLibraryViewTest, anEmptyLibraryShowsItsPlaceholderAndTheHeaderStill)
{
    auto* content = view().findChild<QStackedWidget*>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->currentWidget()->objectName(), QStringLiteral("emptyLibrary"));
    EXPECT_EQ(view().findChild<QLabel*>("summary")->text(), QStringLiteral("0 screenshots · 0 items"));

    view().findChild<QPushButton*>("import")->click();
    view().findChild<QPushButton*>("showCaptureFolder")->click();
    EXPECT_EQ(calls, QStringList({ "import", "folder" }));

    // A capture arriving while the window is open shows at once.
    const QUrl url = write("new.png");
    // Added through state while the view is open. The test waits for one analysis before checking
    // that the grid replaced the placeholder.
    state().addCapture(url);
    waitForAnalyses(1);
    EXPECT_EQ(content->currentWidget(), view().grid());
    EXPECT_EQ(cardNames(), QStringList({ "new.png" }));
    EXPECT_EQ(view().findChild<QLabel*>("summary")->text(), QStringLiteral("1 screenshots · 1 items"));
}

// store takes assigned labels and then suggested labels. Files written later sort first, so the
// grid reads c, b, a.
TEST_F(CaptureLibraryViewTest, typingAndPickingALabelRefilterTheGridButNeverTheCounts)
{
    write("a.png");
    write("b.png");
    write("c.png");
    store("a.png", { "Work" });
    store("b.png", {}, { "Receipt" });
    EXPECT_EQ(cardNames(), QStringList({ "c.png", "b.png", "a.png" }));

    QStringList entries;
    for (int i = 0; i < picker()->count(); ++i)
        entries.append(picker()->itemText(i));
    // The picker offers suggested labels too (b.png only has Receipt as a suggestion), sorted
    // after the fixed "All labels" entry.
    EXPECT_EQ(entries, QStringList({ "All labels", "Receipt", "Work" }));
    EXPECT_EQ(picker()->currentText(), QStringLiteral("All labels"));

    picker()->setCurrentIndex(1);
    EXPECT_EQ(view().model().selectedLabel(), QStringLiteral("Receipt"));
    EXPECT_EQ(cardNames(), QStringList({ "b.png" }));

    picker()->setCurrentIndex(0);
    // Matching ignores case: "A.P" finds a.png.
    QTest::keyClicks(view().findChild<QLineEdit*>(), "A.P");
    EXPECT_EQ(cardNames(), QStringList({ "a.png" }));
    // The query is now "A.Px", which matches nothing. The grid page stays up rather than the empty
    // placeholder, and the summary still counts the whole library.
    QTest::keyClicks(view().findChild<QLineEdit*>(), "x");
    EXPECT_TRUE(cardNames().isEmpty());
    EXPECT_EQ(view().findChild<QStackedWidget*>()->currentWidget(), view().grid());
    EXPECT_EQ(view().findChild<QLabel*>("summary")->text(), QStringLiteral("3 screenshots · 3 items"));
}

// Only the hovered card shows its action bar. Hovering another card hides the first one's bar.
TEST_F(CaptureLibraryViewTest, aCardOpensOnClickAndOffersItsActionsOnlyWhileHovered)
{
    write("still.png");
    write("clip.gif");
    view();
    CaptureLibraryCard* still = card("still.png");
    CaptureLibraryCard* clip = card("clip.gif");
    ASSERT_TRUE(still && clip);
    EXPECT_FALSE(still->actionBar()->isVisible());

    view().updateHover(item("still.png"), true);
    EXPECT_TRUE(still->actionBar()->isVisible());
    EXPECT_FALSE(clip->actionBar()->isVisible());
    buttonWithTip<QAbstractButton>(still->actionBar(), "Edit")->click();
    buttonWithTip<QAbstractButton>(still->actionBar(), "Copy")->click();
    buttonWithTip<QAbstractButton>(still->actionBar(), "Save")->click();

    view().updateHover(item("clip.gif"), true);
    EXPECT_FALSE(still->actionBar()->isVisible());
    // A GIF card's "Preview GIF" button goes through the edit callback, so it logs "edit
    // clip.gif".
    buttonWithTip<QAbstractButton>(clip->actionBar(), "Preview GIF")->click();

    // Clicks the card body, centred, five pixels above its fixed height. That also opens it
    // through edit, giving the second "edit clip.gif".
    QTest::mouseClick(clip, Qt::LeftButton, {}, QPoint(clip->width() / 2, CaptureLibraryCard::height - 5));
    EXPECT_EQ(calls,
        QStringList({ "edit still.png", "copy still.png", "save still.png", "edit clip.gif", "edit clip.gif" }));
}

// three.gif is the newest page of the stack, so the card takes its name. alone.png was written
// afterwards, so it sorts first.
TEST_F(CaptureLibraryViewTest, aStackIsOneCardNamedAfterItsNewestPage)
{
    write("one.png");
    write("two.png");
    write("three.gif");
    stack({ "one.png", "two.png", "three.gif" });
    write("alone.png");
    // A stack whose newest page is a GIF still shows its pages fanned.
    EXPECT_EQ(cardNames(), QStringList({ "alone.png", "three.gif" }));
    CaptureLibraryCard* stacked = card("three.gif");
    ASSERT_NE(stacked, nullptr);
    EXPECT_EQ(stacked->findChild<QLabel*>("stackCount")->text(), QStringLiteral("3 screenshots in this stack"));
    EXPECT_EQ(card("alone.png")->findChild<QLabel*>("stackCount"), nullptr);
    auto* fanned = stacked->findChild<ScreenshotStackPreview*>();
    ASSERT_NE(fanned, nullptr);
    // The fanned preview lists the pages oldest first.
    EXPECT_EQ(fanned->urls(), QList<QUrl>({ item("one.png").url, item("two.png").url, item("three.gif").url }));
    EXPECT_EQ(card("alone.png")->findChild<ScreenshotStackPreview*>(), nullptr);
}

TEST_F(CaptureLibraryViewTest, trashingTheLastCarrierOfTheSelectedLabelResetsThePicker)
{
    write("keep.png");
    write("tagged.png");
    store("tagged.png", { "Travel" });
    view();
    // Picker items carry the label text as their data.
    picker()->setCurrentIndex(picker()->findData("Travel"));
    ASSERT_EQ(cardNames(), QStringList({ "tagged.png" }));

    QToolButton* trash = card("tagged.png")->findChild<QToolButton*>("trash");
    ASSERT_NE(trash, nullptr);
    EXPECT_EQ(trash->toolTip(), QStringLiteral("Move screenshot to Trash"));
    EXPECT_EQ(trash->accessibleName(), QStringLiteral("Move tagged.png to Trash"));
    trash->click();
    EXPECT_EQ(calls, QStringList({ "delete tagged.png" }));
    // Deleting the only capture with the selected label resets the model to "All" and the picker
    // to "All labels", so the grid shows everything left.
    EXPECT_EQ(view().model().selectedLabel(), QStringLiteral("All"));
    EXPECT_EQ(picker()->currentText(), QStringLiteral("All labels"));
    EXPECT_EQ(cardNames(), QStringList({ "keep.png" }));
}

// Chips show only assigned labels. Each suggestion is a "+ name" button.
TEST_F(CaptureLibraryViewTest, chipsShowTheNewestPagesLabelsAndASuggestionAppliesOnClick)
{
    write("a.png");
    store("a.png", { "Work" }, { "Code", "Receipt" });
    view();
    CaptureLibraryCard* a = card("a.png");
    QStringList chips;
    for (QLabel* chip : a->findChildren<QLabel*>("labelChip"))
        chips.append(chip->text());
    EXPECT_EQ(chips, QStringList({ "Work" }));
    QList<QPushButton*> suggestions = a->findChildren<QPushButton*>("suggestionChip");
    ASSERT_EQ(suggestions.size(), 2);
    EXPECT_EQ(suggestions[0]->text(), QStringLiteral("+ Code"));
    suggestions[0]->click();
    // Clicking a suggestion moves it from the suggested list into the labels, which come back
    // sorted: Code before Work.
    EXPECT_EQ(state().getMetadata(item("a.png")).labels, QStringList({ "Code", "Work" }));
    EXPECT_EQ(state().getMetadata(item("a.png")).suggestedLabels, QStringList({ "Receipt" }));
}

TEST_F(CaptureLibraryViewTest, theContextMenuEditsRevealsLabelsAndTrashes)
{
    write("a.gif");
    write("b.png");
    view();
    std::unique_ptr<QMenu> gifMenu(view().makeContextMenu(item("a.gif"), nullptr));
    QStringList texts;
    for (QAction* action : gifMenu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    // A GIF's menu starts with Preview GIF instead of Edit; separators are written here as a dash.
    EXPECT_EQ(texts, QStringList({ "Preview GIF", "Labels…", "Show in Files", "—", "Move to Trash" }));

    std::unique_ptr<QMenu> menu(view().makeContextMenu(item("b.png"), nullptr));
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Edit"));
    // Order for a PNG is Edit, Labels…, Show in Files, separator, Move to Trash. These trigger
    // Edit, then Show in Files, then Labels…; Labels… logs nothing but opens the sheet.
    menu->actions()[0]->trigger();
    menu->actions()[2]->trigger();
    menu->actions()[1]->trigger();
    waitForAnalyses(1);
    ASSERT_NE(view().labelEditor(), nullptr);
    EXPECT_EQ(view().labelEditor()->item(), item("b.png"));
    EXPECT_TRUE(view().labelEditor()->isVisible());

    // Trashing the capture whose sheet is open closes the sheet.
    menu->actions()[4]->trigger();
    EXPECT_EQ(calls, QStringList({ "edit b.png", "reveal b.png", "delete b.png" }));
    EXPECT_EQ(view().model().editingLabelsFor(), std::nullopt);
    EXPECT_EQ(view().labelEditor(), nullptr);
}

TEST_F(CaptureLibraryViewTest, closingTheLabelSheetClearsWhatItWasEditing)
{
    write("a.png");
    // Setting the model's editing target is enough to open the label sheet.
    view().model().setEditingLabelsFor(item("a.png"));
    waitForAnalyses(1);
    ASSERT_NE(view().labelEditor(), nullptr);
    view().labelEditor()->dismiss();
    EXPECT_EQ(view().model().editingLabelsFor(), std::nullopt);
    EXPECT_EQ(view().labelEditor(), nullptr);
}

TEST_F(CaptureLibraryViewTest, cardsAreMadeOnlyWhenTheyScrollNearTheView)
{
    // Names are zero-padded to two digits ("shot 00" … "shot 59"), so shot 00 is the oldest and
    // ends up at the bottom of the grid.
    for (int i = 0; i < 60; ++i)
        write(QStringLiteral("shot %1.png").arg(i, 2, 10, QLatin1Char('0')));
    view();
    const int made = int(view().grid()->cards().size());
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 60);
    // Scrolling to the end makes the bottom card, which did not exist at first.
    view().grid()->verticalScrollBar()->setValue(view().grid()->verticalScrollBar()->maximum());
    EXPECT_NE(view().grid()->cardFor(item("shot 00.png").id), nullptr);
}

} // namespace
