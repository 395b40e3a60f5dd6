/*
 * Tests for the editor's vertical tool strip, driven through a real EditorView that the harness
 * builds on the fixture's document and settings. They check the order and accessible names of the
 * buttons, how highlights and the delete button follow EditorViewModel state and the document
 * selection, and the shape-picker popover, which opens from the state and writes back to it. They
 * also check the redaction eye with its hint bubble, and how text editing passes the keys between
 * canvas and state. A standalone test pins the eye's lid path and pupil offset formulas to exact
 * numbers.
 */
#include "editor/window/EditorToolStrip.h"

#include "core/AppSettings.h"
#include "editor/canvas/CompositionView.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditorHintOverlay.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/controls/EditorPopover.h"
#include "editor/window/controls/EditorRedactionEyeButton.h"
#include "support/EditorHarness.h"

#include <QHoverEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

class EditorToolStripTest : public ::testing::Test {
protected:
    // The view is built in the body because it is declared last: harness, settings and document
    // must already be initialised when showView receives them.
    EditorToolStripTest()
    {
        view = harness.showView(document, settings);
    }
    EditorToolStrip& strip() const { return view->toolStrip(); }
    EditorViewModel& model() const { return view->model(); }
    // Looks a button up by its title. Tests assert it is non-null wherever the button's absence
    // would otherwise crash a later call.
    ToolbarButton* button(const char* title) const { return strip().button(QString::fromUtf8(title)); }

    EditorHarness harness;
    // Built from harness.defaults, so it must stay declared after harness.
    AppSettings settings { harness.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults) };
    // Declared last so it is destroyed first, before the document and settings it was shown with.
    std::unique_ptr<EditorView> view;
};

// Walks the strip's layout in order, which is also top-to-bottom on screen. The delete button
// appears in the list even though it is hidden when nothing is selected.
TEST_F(EditorToolStripTest, ButtonsStackInTheirOrderWithTheirShortcutsSpokenAsHints)
{
    // Top to bottom, dividers as "—"; the eye is named after what it switches to.
    QStringList order;
    // The cast relies on the strip laying itself out with a QVBoxLayout. Any other layout type
    // here would be undefined behaviour.
    auto* layout = static_cast<QVBoxLayout*>(strip().layout());
    for (int i = 0; i < layout->count(); ++i) {
        // Every layout entry must be a widget. A spacer or nested layout would give null and fail
        // the assert, not be skipped.
        QWidget* item = layout->itemAt(i)->widget();
        ASSERT_NE(item, nullptr);
        // Dividers carry no accessible name, so an empty name stands for a divider in the expected
        // list.
        order.append(item->accessibleName().isEmpty() ? QStringLiteral("—") : item->accessibleName());
    }
    EXPECT_EQ(order,
        (QStringList { "Arrow", "Shapes", "Text", "Stickers / Characters", "—", "Adjustments", "Crop",
            "Loupe", "Blur", "—", "Background", "Show redacted", "Delete selection" }));

    struct Case {
        const char* title;
        QString description;
    };
    // Background has no shortcut, so its description is empty rather than "Shortcut: ". Every
    // button listed also reports the same 38-point hint width.
    const Case cases[] = {
        { "Arrow", "Shortcut: A" },
        { "Stickers / Characters", "Shortcut: E / M" },
        { "Blur", "Shortcut: B" },
        { "Background", "" },
        { "Delete selection", "Shortcut: Backspace" },
    };
    for (const Case& c : cases) {
        ASSERT_NE(button(c.title), nullptr) << c.title;
        EXPECT_EQ(button(c.title)->accessibleDescription(), c.description) << c.title;
        EXPECT_EQ(button(c.title)->sizeHint().width(), 38) << c.title;
    }
    // The eye is reached through eye(), not button(), and has a fixed 38 × 34 size instead of only
    // a size hint.
    EXPECT_EQ(strip().eye()->accessibleDescription(), QStringLiteral("Shortcut: R"));
    EXPECT_EQ(strip().eye()->size(), QSize(38, 34));
}

TEST_F(EditorToolStripTest, HighlightsAndTheDeleteButtonFollowTheState)
{
    // The delete button is hidden, not disabled, while there is no selection.
    EXPECT_FALSE(button("Delete selection")->isVisible()) << "nothing selected";
    button("Arrow")->click();
    EXPECT_TRUE(button("Arrow")->isActive());
    EXPECT_FALSE(button("Background")->isActive()) << "the arrow style shows, not the backdrop";

    button("Blur")->click();
    EXPECT_FALSE(button("Arrow")->isActive());
    EXPECT_TRUE(button("Blur")->isActive());
    EXPECT_FALSE(button("Adjustments")->isActive());
    // Delete appears with the blur tool because the blur can be removed as a selection.
    EXPECT_TRUE(button("Delete selection")->isVisible()) << "the blurred image can be unblurred";
    // Editing redaction covers hides delete even though the blur condition still holds. The flag
    // is reset so the later steps start from ordinary state.
    model().update([](EditorViewState& s) { s.editingRedactionCovers = true; });
    EXPECT_FALSE(button("Delete selection")->isVisible()) << "never while covers are edited";
    model().update([](EditorViewState& s) { s.editingRedactionCovers = false; });

    button("Adjustments")->click();
    EXPECT_TRUE(button("Adjustments")->isActive());
    EXPECT_FALSE(button("Blur")->isActive());

    // A selected shape lights "Shapes" while its inspector shows.
    document.addShape(ShapeKind::circle, std::nullopt, { 0.5, 0.5 });
    EXPECT_TRUE(button("Shapes")->isActive());
    button("Delete selection")->click();
    EXPECT_TRUE(document.shapes().isEmpty());
    EXPECT_FALSE(button("Shapes")->isActive());
    // With the selection gone, the backdrop style shows again, so Background lights as it does
    // with nothing selected.
    EXPECT_TRUE(button("Background")->isActive());
    EXPECT_FALSE(button("Delete selection")->isVisible());
}

TEST_F(EditorToolStripTest, TheShapePickerOpensLeftOfShapesAndItsRowAddsTheShapeAfterClosing)
{
    button("Shapes")->click();
    EditorPopover* picker = strip().shapePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->width(), 186);
    // The popover's right edge must lie left of the Shapes button's global x, so the picker sits
    // beside the strip rather than over it.
    EXPECT_LT(picker->geometry().right(), button("Shapes")->mapToGlobal(QPoint(0, 0)).x());
    QStringList rows;
    for (QPushButton* row : picker->findChildren<QPushButton*>())
        rows.append(row->text());
    EXPECT_EQ(rows,
        (QStringList { "Rectangle", "Rounded Rectangle", "Circle", "Oval", "Triangle", "Diamond", "Star",
            "Speech Bubble", "Highlight" }));

    // Rows are looked up by object name, which matches the shape's title.
    picker->findChild<QPushButton*>(QStringLiteral("Highlight"))->click();
    // The click closes the picker and clears showingShapes at once, but the shape is only added on
    // a later event-loop turn. That is why the test waits instead of asserting straight away.
    EXPECT_FALSE(model().state().showingShapes) << "the picker closes first";
    EXPECT_FALSE(strip().shapePicker());
    EXPECT_TRUE(document.shapes().isEmpty()) << "the shape comes on the next turn";
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return !document.shapes().isEmpty(); }));
    EXPECT_EQ(document.shapes()[0].kind, ShapeKind::highlight);
    EXPECT_TRUE(model().state().inspectorOpen);

    // The picker follows the state both ways: the key opens it, Escape's state change closes it.
    model().toggleShapePicker();
    ASSERT_NE(strip().shapePicker(), nullptr);
    // QPointer, because closing may delete the popover. The next check then accepts either a
    // deleted or a hidden picker.
    QPointer<EditorPopover> open = strip().shapePicker();
    model().closeShapePicker();
    EXPECT_TRUE(!open || !open->isVisible());
    // Dismissing it by itself sets the state off.
    model().toggleShapePicker();
    // Closing the popover directly, not through the model, must still clear showingShapes in the
    // state.
    strip().shapePicker()->close();
    EXPECT_FALSE(model().state().showingShapes);
}

TEST_F(EditorToolStripTest, TheEyeSwitchesTheRedactedViewAndRenamesItsHint)
{
    EditorRedactionEyeButton* eye = strip().eye();
    eye->click();
    EXPECT_TRUE(document.redaction().showingRedacted);
    EXPECT_TRUE(eye->isRedacted());
    EXPECT_TRUE(eye->isActive());
    EXPECT_EQ(eye->accessibleName(), QStringLiteral("Show original"));
    EXPECT_TRUE(model().state().showsRedactionInspector) << "turning it on opens the redaction controls";
    // With reduced motion the lid jumps straight to fully closed (1.0) instead of animating.
    EXPECT_EQ(eye->lidClosed(), 1.0) << "no animation with reduced motion";

    // A resting pointer shows the hint with the shortcut, left of the strip.
    QEvent enter(QEvent::Enter);
    // Enter starts the hover delay. Advancing the harness's fake timer by 330 ms fires it without
    // real waiting.
    QCoreApplication::sendEvent(eye, &enter);
    harness.timer.advance(330ms);
    ASSERT_TRUE(view->hintOverlay().hint());
    EXPECT_EQ(view->hintOverlay().hint()->title, QStringLiteral("Show original"));
    EXPECT_EQ(view->hintOverlay().hint()->shortcut, QStringLiteral("R"));
    EXPECT_TRUE(view->hintOverlay().hint()->opensLeft);
    // Clicking while the hint is shown updates its title in place, with no new hover needed.
    eye->click();
    EXPECT_FALSE(document.redaction().showingRedacted);
    EXPECT_EQ(view->hintOverlay().hint()->title, QStringLiteral("Show redacted")) << "the shown hint follows";
}

TEST_F(EditorToolStripTest, TextFromTheStripOpensForTypingAndFinishingItHandsTheKeysBack)
{
    // One click both adds a text layer and starts editing it, so the canvas's editor is visible at
    // once.
    button("Text")->click();
    ASSERT_EQ(document.textLayers().size(), 1);
    const QUuid id = document.textLayers()[0].id;
    EXPECT_EQ(view->canvas().editingTextID(), id);
    EXPECT_TRUE(view->canvas().textEditor()->isVisible());
    // The edit ends in the canvas (committed on focus loss): the state hears of it, so the keys work again.
    view->canvas().setEditingTextID(std::nullopt);
    EXPECT_FALSE(model().state().editingTextID);
    // An edit the canvas begins by itself (a double click) turns the keys off too.
    view->canvas().setEditingTextID(id);
    EXPECT_EQ(model().state().editingTextID, id);
    EXPECT_TRUE(view->canvas().textEditor()->isVisible());
}

TEST_F(EditorToolStripTest, HintBubblesKeepTheirNaturalSizeAndEndBesideTheirControl)
{
    EditorHintOverlay& overlay = view->hintOverlay();
    // A 38 × 34 control at (1000, 100). Its vertical centre is 100 + 34 / 2 = 117, which the
    // bubble must share.
    const QRect control(1000, 100, 38, 34);
    const QString longTitle(60, QLatin1Char('W'));
    // A 60-character title with opensLeft set, so the bubble must extend left of the control.
    overlay.setHint(EditorToolHint { control, longTitle, std::nullopt, true });
    const QRectF plain = overlay.bubbleRect();
    EXPECT_GT(plain.width(), EditorToolHint::leftHintWidth) << "never squeezed into the frame";
    // The bubble's right edge ends 7 points before the control's left edge: 1000 − 7 = 993.
    EXPECT_NEAR(plain.right(), 1000 - 7, 0.5);
    overlay.setHint(EditorToolHint { control, longTitle, QStringLiteral("E / M"), true });
    // Adding a shortcut widens the bubble while keeping the same right edge, so the extra width
    // grows leftwards.
    EXPECT_GT(overlay.bubbleRect().width(), plain.width()) << "the shortcut chip follows the title";
    EXPECT_NEAR(overlay.bubbleRect().right(), 1000 - 7, 0.5);
    EXPECT_NEAR(overlay.bubbleRect().center().y(), 117, 0.5);
}

TEST_F(EditorToolStripTest, ThePupilFollowsThePointerUnlessMotionIsReduced)
{
    EditorRedactionEyeButton* eye = strip().eye();
    // Sends a hover event whose old position is (−1, −1), meaning the pointer had no previous
    // position over the eye.
    const auto hover = [eye](QEvent::Type type, QPointF at) {
        QHoverEvent event(type, at, eye->mapToGlobal(at), QPointF(-1, -1));
        QCoreApplication::sendEvent(eye, &event);
    };
    // The view starts with reduced motion here, so even a pointer off-centre leaves the pupil at
    // rest.
    hover(QEvent::HoverMove, { 24, 17 });
    EXPECT_EQ(eye->pupilOffset(), QPointF(0, 0)) << "reduced motion: the pupil stays";

    view->setReduceMotion(false);
    hover(QEvent::HoverMove, { 24, 17 });
    // The eye's centre is (19, 17), half of 38 × 34. A pointer 5 points to the right gives 5 ×
    // 0.17 = 0.85. The value is reached through an animation, hence the wait.
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return std::abs(eye->pupilOffset().x() - 0.85) < 1e-6; }, 1s));
    hover(QEvent::HoverLeave, { -1, -1 });
    EXPECT_TRUE(EditorHarness::waitUntil([&] { return eye->pupilOffset() == QPointF(0, 0); }, 1s));
}

TEST(EditorRedactionEyeButton, LidAndPupilFollowTheirFormulas)
{
    const QRectF frame(0, 0, 17, 13);
    const QPainterPath open = EditorRedactionEyeButton::lidPath(frame, 0);
    // Seven elements: a move followed by two cubic curves of three elements each, 1 + 3 + 3.
    EXPECT_EQ(open.elementCount(), 7) << "two curves, no lashes";
    // The open lid starts at 6 % of the width (1.02) and at half the height (6.5).
    EXPECT_NEAR(open.elementAt(0).x, 0.06 * 17, 1e-9);
    EXPECT_NEAR(open.elementAt(0).y, 6.5, 1e-9);
    // −0.26 is −0.02 × 13, so the upper curve's control point lies slightly above the frame.
    EXPECT_NEAR(open.elementAt(1).y, -0.26, 1e-9) << "upper control above the frame";
    EXPECT_EQ(EditorRedactionEyeButton::lidPath(frame, 0.45).elementCount(), 7) << "no lashes up to 45 %";
    const QPainterPath closed = EditorRedactionEyeButton::lidPath(frame, 1);
    // The closed lid adds six elements for the lashes to the seven of the lid curves.
    ASSERT_EQ(closed.elementCount(), 13);
    EXPECT_NEAR(closed.elementAt(0).y, 0.35 * 13, 1e-9);
    EXPECT_NEAR(closed.elementAt(1).y, 0.89 * 13, 1e-9);
    // The middle lash: from (0.5 w, 0.76 h) down by 0.23 h.
    EXPECT_NEAR(closed.elementAt(9).x, 8.5, 1e-9);
    // The middle lash starts at 0.5 × 17 = 8.5 and ends at (0.76 + 0.23) × 13 = 12.87.
    EXPECT_NEAR(closed.elementAt(10).y, 0.76 * 13 + 0.23 * 13, 1e-9);

    const QPointF corner = EditorRedactionEyeButton::pupilOffsetFor({ 0, 0 }, false, false);
    // From (0, 0), far up-left of the centre (19, 17), the offset is capped at length 2.5 and
    // points up-left.
    EXPECT_NEAR(std::hypot(corner.x(), corner.y()), 2.5, 1e-9);
    EXPECT_LT(corner.x(), 0);
    EXPECT_LT(corner.y(), 0);
    // At the centre itself the offset is zero.
    EXPECT_EQ(EditorRedactionEyeButton::pupilOffsetFor({ 19, 17 }, false, false), QPointF(0, 0));
    const QPointF near = EditorRedactionEyeButton::pupilOffsetFor({ 24, 17 }, false, false);
    EXPECT_NEAR(near.x(), 0.85, 1e-9) << "0.17 per point close to the centre";
    // Setting either of the two flags gives a zero offset, whatever the pointer position.
    EXPECT_EQ(EditorRedactionEyeButton::pupilOffsetFor({ 0, 0 }, true, false), QPointF(0, 0));
    EXPECT_EQ(EditorRedactionEyeButton::pupilOffsetFor({ 0, 0 }, false, true), QPointF(0, 0));
}

} // namespace
} // namespace glimplet
