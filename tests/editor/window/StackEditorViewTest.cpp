/*
 * Tests the strip of page buttons over a three-capture stack in the editor window. The fixture
 * writes three captures and stores the remembered index 1 under the key built from the first page.
 * It then creates the window controller and finds the strip among the window's children. Tests
 * check which page is shown, how switching pages carries the backdrop across, and how edits spread
 * to the other pages after a delay on the fake timer.
 */
#include "editor/window/StackEditorView.h"

#include "core/AppSettings.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/EditorWindowController.h"
#include "editor/window/StackEditorSelection.h"
#include "support/EditorHarness.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

class StackEditorViewTest : public ::testing::Test {
protected:
    StackEditorViewTest()
    {
        for (const char* name : { "p1.png", "p2.png", "p3.png" })
            pages.append(harness.captureItem(harness.writeCapture(QString::fromLatin1(name))));
        // Stored before the controller is built, so the window opens on the second page.
        harness.defaults.setInteger(StackEditorSelection::makeKey(pages.first()), 1);
        controller = std::make_unique<EditorWindowController>(
            pages.first(), pages, settings, harness.store, [](QUuid) {}, harness.services());
        stack = controller->window()->findChild<StackEditorView*>();
    }

    EditorHarness harness;
    AppSettings settings { harness.defaults };
    QList<CaptureItem> pages;
    std::unique_ptr<EditorWindowController> controller;
    StackEditorView* stack = nullptr;
};

TEST_F(StackEditorViewTest, OpensAtTheRememberedPageWithAStripOfNumberedThumbnails)
{
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->selectedIndex(), 1);
    // The editor view works on the very document object the controller keeps for page 1, not on a
    // copy.
    EXPECT_EQ(&controller->editorView()->model().document(), &controller->document(1));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stack->pageButton(i)->isChecked(), i == 1);
        EXPECT_EQ(stack->pageButton(i)->accessibleName(), QStringLiteral("Screenshot %1 of 3").arg(i + 1));
        EXPECT_FALSE(stack->thumbnail(i).isNull());
    }
}

TEST_F(StackEditorViewTest, PickingAPageSharesTheBackdropFirstThenRemembersItAndShowsAFreshEditor)
{
    controller->document(1).setPadding(61);
    EditorView* before = controller->editorView();

    // Padding 61 was set only on page 1; after the switch all three pages have it, so the backdrop
    // is shared before the new editor view replaces the old one.
    stack->pageButton(2)->click();

    EXPECT_EQ(stack->selectedIndex(), 2);
    EXPECT_EQ(harness.defaults.integer(StackEditorSelection::makeKey(pages.first())), 2);
    EXPECT_EQ(controller->stackSelection().index(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(controller->document(i).padding(), 61) << i;
    ASSERT_NE(controller->editorView(), before);
    EXPECT_EQ(&controller->editorView()->model().document(), &controller->document(2));
    EXPECT_TRUE(stack->pageButton(2)->isChecked());
    EXPECT_FALSE(stack->pageButton(1)->isChecked());
}

TEST_F(StackEditorViewTest, BackdropEditsReachTheOtherPages80MillisecondsAfterTheLastChange)
{
    const QImage thumbnailBefore = stack->thumbnail(0);
    controller->document(1).setBackgroundMode(BackgroundMode::solid);
    // Trace: a change at 0 ms, padding set at 50 ms, and at 100 ms only 50 ms have passed since
    // the last change, so nothing has spread yet; at 130 ms the 80 ms are up and both other pages
    // get both edits.
    harness.timer.advance(50ms);
    controller->document(1).setPadding(90);
    harness.timer.advance(50ms);
    EXPECT_NE(controller->document(0).padding(), 90) << "still within 80 ms of the last change";
    harness.timer.advance(30ms);
    EXPECT_EQ(controller->document(0).padding(), 90);
    EXPECT_EQ(controller->document(2).backgroundMode(), BackgroundMode::solid);
    harness.timer.advance(100ms); // the other pages' thumbnails redraw once their changes rest
    EXPECT_NE(stack->thumbnail(0), thumbnailBefore);
}

} // namespace
} // namespace glimplet
