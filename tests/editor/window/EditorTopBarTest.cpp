/*
 * Tests for the editor's top bar. Static factories build the recognized-text popover and the
 * copy/save menu from an EditorViewModel, and rowTitles reads their button rows back as strings.
 * The tests also check ScanningTextIcon's scan line through loading, completion and hover. Finally
 * they check that the bar's buttons change model state, write the fake pasteboard and record usage
 * features in click order.
 */
#include "editor/window/EditorTopBar.h"

#include "core/AppSettings.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/controls/ScanningTextIcon.h"
#include "support/EditorHarness.h"

#include <QEnterEvent>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace glimplet {
namespace {

class EditorTopBarTest : public ::testing::Test {
protected:
    // Builds a model over a 64 × 48 capture and the fixture's document. Passing a non-empty
    // onExportAll gives the model the "Save all screenshots…" row, as the stack test shows.
    std::unique_ptr<EditorViewModel> makeModel(std::function<void()> onExportAll = {})
    {
        return std::make_unique<EditorViewModel>(harness.services(),
            harness.captureItem(harness.writeCapture(QStringLiteral("page.png"))), QSizeF(64, 48), document,
            settings, std::move(onExportAll));
    }

    // Takes ownership of the panel and deletes it on return. Disabled rows get " (off)" appended,
    // so one string comparison covers both text and enabled state.
    static QStringList rowTitles(QWidget* content)
    {
        std::unique_ptr<QWidget> owned(content);
        QStringList titles;
        for (QPushButton* row : content->findChildren<QPushButton*>())
            titles.append(row->text() + (row->isEnabled() ? QString() : QStringLiteral(" (off)")));
        return titles;
    }

    EditorHarness harness;
    AppSettings settings { harness.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults) };
};

TEST_F(EditorTopBarTest, PopoverListsAtMostEightFoundItemsAndOnlyInTheUnredactedView)
{
    auto model = makeModel();
    QList<RecognizedTextItem> items;
    for (int i = 1; i <= 10; ++i)
        items.append({ QUuid::createUuid(), RecognizedTextItem::Kind::email,
            QStringLiteral("u%1@example.com").arg(i) });
    model->update([&](EditorViewState& state) { state.recognizedItems = items; });

    // Ten items give ten rows: "Copy All Text", the first eight items (u1 to u8), then "Select
    // Text Freely…". Items u9 and u10 are dropped.
    const QStringList rows = rowTitles(EditorTopBar::makeRecognizedTextPanel(*model));
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows.first(), QStringLiteral("Copy All Text"));
    EXPECT_EQ(rows[1], QStringLiteral("Email: u1@example.com"));
    EXPECT_EQ(rows[8], QStringLiteral("Email: u8@example.com"));
    EXPECT_EQ(rows.last(), QStringLiteral("Select Text Freely…"));

    // The redacted view lists no items, and its picture is not ready before the covers are drawn.
    model->toggleRedactedPreview();
    EXPECT_EQ(rowTitles(EditorTopBar::makeRecognizedTextPanel(*model)),
        (QStringList { QStringLiteral("Copy All Text (off)"), QStringLiteral("Select Text Freely… (off)") }));
}

TEST_F(EditorTopBarTest, SaveAllRowOnlyInAStack)
{
    auto single = makeModel();
    EXPECT_EQ(rowTitles(EditorTopBar::makeCopySaveMenu(*single)),
        (QStringList { QStringLiteral("Copy"), QStringLiteral("Download"), QStringLiteral("Save…") }));

    int exports = 0;
    auto stacked = makeModel([&] { ++exports; });
    // Not passed to rowTitles, because its rows are clicked afterwards. It is deleted by hand at
    // the end.
    QWidget* menu = EditorTopBar::makeCopySaveMenu(*stacked);
    const QList<QPushButton*> rows = menu->findChildren<QPushButton*>();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.last()->text(), QStringLiteral("Save all screenshots…"));
    stacked->update([](EditorViewState& state) { state.showingCopyActions = true; });
    // The click clears showingCopyActions at once but defers the export callback. The count stays
    // 0 until processEvents runs the queued call.
    rows.last()->click();
    // The menu closes first; the command runs once the click has been handled.
    EXPECT_FALSE(stacked->state().showingCopyActions);
    EXPECT_EQ(exports, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(exports, 1);
    delete menu;
}

TEST_F(EditorTopBarTest, ScanLineFollowsHoverWorkAndCompletion)
{
    ScanningTextIcon icon;
    EXPECT_FALSE(icon.scanLineOffset());

    icon.setLoading(true);
    // Loading shows a still line at restOffset, not a moving one.
    EXPECT_EQ(icon.scanLineOffset(), ScanningTextIcon::restOffset); // still, 7 points above the centre

    icon.setCompleted(true);
    // Completion removes the line and swaps the symbol to a checkmark.
    EXPECT_FALSE(icon.scanLineOffset());
    EXPECT_EQ(icon.symbol(), QStringLiteral("checkmark"));

    icon.setCompleted(false);
    icon.setLoading(false);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&icon, &enter);
    ASSERT_TRUE(icon.scanLineOffset());
    // Hovering starts a sweep whose offset grows above zero within two seconds of real time.
    // Leaving clears it at once.
    EXPECT_TRUE(EditorHarness::waitUntil([&] { return *icon.scanLineOffset() > 0; }, std::chrono::seconds(2)))
        << "the line sweeps down while hovered";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&icon, &leave);
    EXPECT_FALSE(icon.scanLineOffset());
}

TEST_F(EditorTopBarTest, ButtonsRunTheirOperations)
{
    auto model = makeModel();
    QWidget space;
    // An empty hint callback; only the buttons' effects are checked here.
    EditorTopBar bar(*model, space, [](const std::optional<EditorToolHint>&) {});

    bar.recipesButton().click();
    EXPECT_TRUE(model->state().showingRecipes);
    bar.copyButton().click();
    EXPECT_EQ(harness.pasteboard.contents.size(), 1);
    bar.copyMenuButton().click();
    EXPECT_TRUE(model->state().showingCopyActions);
    bar.textRecognitionButton().click();
    EXPECT_TRUE(model->state().showingScanActions);
    // Four clicks record three features: the copy-menu button opens its menu without recording
    // anything.
    EXPECT_EQ(harness.usage.features(),
        (QList<UsageFeature> { UsageFeature::recipes, UsageFeature::copy, UsageFeature::ocr }));
}

} // namespace
} // namespace glimplet
