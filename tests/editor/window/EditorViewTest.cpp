/*
 * Tests of the editor window's main view, the hint geometry of its tools and the canvas that
 * paints the document. A fixture shows one view through the harness and keeps its document and
 * settings alive for the whole test. Each test drives the view only by changing state through its
 * model, or by clicking, keys and harness timer steps, then checks layout, widgets and pixels.
 * Layout checks call processEvents after a state change so the new geometry has settled first. The
 * canvas fixture first waits for the source raster, then sets a solid red backdrop so that pixel
 * reads tell the backdrop from the capture.
 */
#include "editor/window/EditorView.h"

#include "core/AppSettings.h"
#include "editor/canvas/CompositionView.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/model/StickerLayer.h"
#include "editor/window/CanvasColumn.h"
#include "editor/window/EditorHintOverlay.h"
#include "editor/window/EditorSidebarColumn.h"
#include "editor/window/EditorStatusBadge.h"
#include "editor/window/EditorViewModel.h"
#include "support/EditorHarness.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

// Members are built in declaration order before the constructor body runs, so the harness,
// settings and document all exist when the view is shown.
class EditorViewTest : public ::testing::Test {
protected:
    EditorViewTest()
    {
        // The view keeps references into the document and settings, which stay alive because they
        // are members of the same fixture.
        view = harness.showView(document, settings);
    }
    int canvasWidth() const { return view->canvasColumn().width(); }

    // Declared first because both the settings and the document's style preferences are built from
    // its defaults.
    EditorHarness harness;
    AppSettings settings { harness.defaults };
    // Starts without a project snapshot, so the document shows the look that comes from the
    // harness defaults.
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults) };
    std::unique_ptr<EditorView> view;
};

TEST_F(EditorViewTest, WorkRowIsCanvasSidebarDividerAndToolStrip)
{
    // The strip is found by object name, so renaming it in the view breaks this lookup.
    auto* strip = view->findChild<QScrollArea*>(QStringLiteral("toolStripColumn"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width(), 54);
    EXPECT_EQ(strip->accessibleName(), QStringLiteral("Editor tools"));
    // The strip's right edge is the last pixel column, which is the view width minus one because
    // QRect::right is inclusive.
    EXPECT_EQ(strip->geometry().right(), view->width() - 1) << "the tool strip runs down the trailing edge";
    // A closed sidebar takes no width and is disabled, so its controls can't take focus while
    // hidden.
    EXPECT_EQ(view->sidebar().width(), 0);
    EXPECT_FALSE(view->sidebar().isEnabled());
    // Canvas, a closed sidebar, a one-point divider and the strip fill the row.
    EXPECT_EQ(canvasWidth(), 1080 - 54 - 1);
    // The top row must lie wholly above the canvas; the work row starts below it.
    EXPECT_LT(view->topRow().geometry().bottom(), view->canvasColumn().geometry().top());

    // Opening takes 273 points from the canvas.
    view->model().update([](EditorViewState& s) { s.inspectorOpen = true; });
    // The new widths only take effect once the queued layout events have been handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->sidebar().width(), 273);
    EXPECT_TRUE(view->sidebar().isEnabled());
    // With a 1080-point view, 1080 - 54 - 1 - 273 leaves 752 points for the canvas.
    EXPECT_EQ(canvasWidth(), 1080 - 54 - 1 - 273);
    // Order from the leading edge: canvas, divider, sidebar, then the tool strip on the trailing
    // edge.
    EXPECT_LT(view->sidebar().geometry().right(), strip->geometry().left());
    EXPECT_GT(view->sidebar().geometry().left(), view->canvasColumn().geometry().right());
}

TEST_F(EditorViewTest, SidebarAnimatesUnlessMotionIsReduced)
{
    // The fixture may have motion turned off; this test turns it back on to see the animation.
    view->setReduceMotion(false);
    view->model().update([](EditorViewState& s) { s.inspectorOpen = true; });
    // The target width is set at once while the visible width follows over the animation.
    EXPECT_EQ(view->sidebar().targetWidth(), 273);
    EXPECT_LT(view->sidebar().width(), 273) << "no jump while animating";
    // Waits up to one second on the real event loop, well past the 220 ms duration checked next.
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return view->sidebar().width() == 273; }, 1s));
    EXPECT_EQ(EditorSidebarColumn::animationDuration, 220ms);
}

TEST_F(EditorViewTest, RegionsStillToComeHaveNamedPlaces)
{
    // Each region is found by object name, so every one of them has to keep its name.
    for (const char* name : { "topBar", "canvasColumn", "inspectorSidebar", "stickerTray", "toolStrip" })
        EXPECT_NE(view->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(EditorViewTest, CloseButtonAndEscapeCloseTheControls)
{
    // Both panels are opened in one update, so one click has to close both.
    view->model().update([](EditorViewState& s) {
        s.inspectorOpen = true;
        s.showingShapes = true;
    });
    QCoreApplication::processEvents();
    // A click on the close button clears the inspector and the shapes flag together.
    view->sidebar().closeButton()->click();
    EXPECT_FALSE(view->model().state().inspectorOpen);
    EXPECT_FALSE(view->model().state().showingShapes);

    view->model().update([](EditorViewState& s) { s.inspectorOpen = true; });
    // Escape is sent to the view itself, and it only needs to close the inspector here.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(view->model().state().inspectorOpen);
}

TEST_F(EditorViewTest, SidebarShowsTheStickerTrayWhileStickersAreShown)
{
    // The sidebar body is a stacked widget; the sticker flag alone picks which page it shows.
    view->model().update([](EditorViewState& s) { s.showingStickers = true; });
    EXPECT_EQ(view->sidebar().body()->currentWidget(), view->sidebar().stickerBody());
    view->model().update([](EditorViewState& s) { s.showingStickers = false; });
    // When the sticker flag goes off, the body falls back to the inspector page.
    EXPECT_EQ(view->sidebar().body()->currentWidget(), view->sidebar().inspectorBody());
}

TEST(EditorToolHint, PlacementOfHintsFollowsTheirOpening)
{
    // One hint with the window width it is laid out in, and the bubble centre expected for it.
    struct Case {
        EditorToolHint hint;
        double width;
        QPointF centre;
    };
    // The first hint opens to the left, so its expected centre lies left of the button (883
    // against a button at 1000 to 1038). The rest open downwards with a centre at y 62, below
    // buttons that end at y 40. Copy, near the left edge, has its centre pushed right to 120.
    // Save, near the right edge of a 900 width, has it pulled in to 780. Zoom, in the middle,
    // keeps its own x centre of 420. Tiny keeps 120 even though that passes the 100-point width,
    // so the left bound is expected to win.
    const Case cases[] = {
        { { QRect(1000, 200, 38, 34), QStringLiteral("Arrow"), QStringLiteral("A"), true }, 1080,
            { 883, 217 } },
        { { QRect(30, 10, 40, 30), QStringLiteral("Copy"), std::nullopt, false }, 900, { 120, 62 } },
        { { QRect(840, 10, 40, 30), QStringLiteral("Save"), std::nullopt, false }, 900, { 780, 62 } },
        { { QRect(400, 10, 40, 30), QStringLiteral("Zoom"), std::nullopt, false }, 900, { 420, 62 } },
        { { QRect(50, 10, 40, 30), QStringLiteral("Tiny"), std::nullopt, false }, 100, { 120, 62 } },
    };
    // A failing case is reported by the hint's title.
    for (const Case& c : cases)
        EXPECT_EQ(c.hint.frameCentre(c.width), c.centre) << c.hint.title.toStdString();
}

TEST_F(EditorViewTest, CloseButtonPublishesItsHintAfterResting)
{
    // The close button carries its hint text as accessible name and description, which the hint
    // overlay later shows.
    QAbstractButton* close = view->sidebar().closeButton();
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Close controls"));
    EXPECT_EQ(close->accessibleDescription(), QStringLiteral("Shortcut: Esc"));
    view->model().update([](EditorViewState& s) { s.inspectorOpen = true; });
    // The sidebar has to be laid out and enabled before the enter event reaches its button.
    QCoreApplication::processEvents();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(close, &enter);
    // The harness timer is moved by hand: after 329 ms of resting there is still no hint, and it
    // appears at exactly 330 ms.
    harness.timer.advance(329ms);
    EXPECT_FALSE(view->hintOverlay().hint());
    harness.timer.advance(1ms);
    ASSERT_TRUE(view->hintOverlay().hint());
    EXPECT_EQ(view->hintOverlay().hint()->title, QStringLiteral("Close controls"));
    // The button sits next to the tool strip on the trailing edge, so its hint opens to the left.
    EXPECT_TRUE(view->hintOverlay().hint()->opensLeft);
    // The bubble ends 7 points left of the button.
    EXPECT_NEAR(
        view->hintOverlay().bubbleRect().right(), close->mapTo(view.get(), QPoint(0, 0)).x() - 7, 0.5);
    // Leaving takes the hint away at once, with no timer step.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(close, &leave);
    EXPECT_FALSE(view->hintOverlay().hint());
}

TEST_F(EditorViewTest, StatusBadgeFollowsTheStatusText)
{
    // Setting any status text shows the badge and gives the text to screen readers as its name.
    view->model().update([](EditorViewState& s) { s.toolbarStatus = QStringLiteral("Copied"); });
    EXPECT_TRUE(view->statusBadge().isVisible());
    EXPECT_EQ(view->statusBadge().accessibleName(), QStringLiteral("Copied"));
    const QRect badge = view->statusBadge().geometry();
    // The badge is centred across the view within two points, and it lies wholly inside the view's
    // height.
    EXPECT_NEAR(badge.center().x(), view->width() / 2, 2);
    EXPECT_LT(badge.bottom(), view->height());
    // Clearing the optional text hides the badge.
    view->model().update([](EditorViewState& s) { s.toolbarStatus.reset(); });
    EXPECT_FALSE(view->statusBadge().isVisible());
}

TEST_F(EditorViewTest, AlertsComeUpFromTheStateAndClearIt)
{
    view->model().update([](EditorViewState& s) { s.showingRedactionReviewNotice = true; });
    // The alert comes up some time after the update, so the test waits for the harness to record
    // one.
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return !harness.alerts.shown.isEmpty(); }));
    EXPECT_EQ(harness.alerts.shown.first().messageText, QStringLiteral("Review redactions before sharing"));
    // Showing the alert also clears the flag that asked for it, so the same notice is not shown
    // twice.
    EXPECT_FALSE(view->model().state().showingRedactionReviewNotice);
}

TEST_F(EditorViewTest, TheCharacterSheetStartsAsAskedAndItsPoseBecomesASticker)
{
    // Both fields are set in one update so the sheet request sees the start mode that was asked
    // for.
    view->model().update([](EditorViewState& s) {
        s.avatarCaptureStartsFresh = false;
        s.showingAvatarCapture = true;
    });
    // The harness records each sheet request, and exactly one is made for this state.
    ASSERT_EQ(harness.characters.sheetRequests.size(), 1U);
    const EditorCreationSheetRequest& request = harness.characters.sheetRequests.front();
    // The request follows the state: a capture that doesn't start fresh doesn't require a fresh
    // photo.
    EXPECT_FALSE(request.requiresFreshPhoto);
    ASSERT_TRUE(request.onInsert);
    const qsizetype before = view->model().document().stickers().size();
    // The insert callback stands in for the sheet confirming a pose; it adds one sticker made from
    // the given bytes and pose name.
    request.onInsert(QByteArray("png bytes"), QStringLiteral("thumbs up"));
    const QList<StickerLayer> stickers = view->model().document().stickers();
    ASSERT_EQ(stickers.size(), before + 1);
    // The sticker name joins "My character" and the pose name with a middle dot.
    EXPECT_EQ(stickers.last().name, QStringLiteral("My character \u00B7 thumbs up"));
    EXPECT_EQ(stickers.last().imageData, std::optional(QByteArray("png bytes")));
}

TEST_F(EditorViewTest, SheetsComeUpWindowModalFromTheStateAndTheirDismissalClearsIt)
{
    // Names the sheet, sets the state field that asks for it, and reads that field back
    // afterwards.
    struct Case {
        const char* sheet;
        std::function<void(EditorViewState&)> ask;
        std::function<bool(const EditorViewState&)> asked;
    };
    const Case cases[] {
        { "characterCreationSheet", [](EditorViewState& s) { s.showingAvatarCapture = true; },
            [](const EditorViewState& s) { return s.showingAvatarCapture; } },
        { "textSelectionSheet", [](EditorViewState& s) { s.textSelectionSource = TextSelectionSource {}; },
            [](const EditorViewState& s) { return s.textSelectionSource.has_value(); } },
        { "glimplet::MacRecipePicker", [](EditorViewState& s) { s.showingRecipes = true; },
            [](const EditorViewState& s) { return s.showingRecipes; } },
    };
    // Collects visible dialogs under the view whose object name or class name matches, since the
    // recipe picker is found by its class.
    const auto sheetsNamed = [&](const char* name) {
        QList<QDialog*> found;
        for (QDialog* dialog : view->findChildren<QDialog*>()) {
            if (dialog->isVisible()
                && (dialog->objectName() == QLatin1String(name) || dialog->inherits(name)))
                found.append(dialog);
        }
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        // Each case starts from the state the previous case left, with no sheet showing.
        view->model().update(c.ask);
        QList<QDialog*> shown = sheetsNamed(c.sheet);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0]->windowModality(), Qt::WindowModal);
        // An update that changes nothing must not put up a second copy of a sheet that is already
        // showing.
        view->model().update([](EditorViewState&) {});
        EXPECT_EQ(sheetsNamed(c.sheet).size(), 1) << "an unrelated state change presents nothing again";

        // Rejecting stands in for the user dismissing the sheet.
        shown[0]->reject();
        EXPECT_FALSE(c.asked(view->model().state())) << "dismissing the sheet clears its request";
        // The dialog is taken away through the event loop, so it is only gone after events are
        // handled.
        QCoreApplication::processEvents();
        EXPECT_TRUE(sheetsNamed(c.sheet).isEmpty());
    }

    // A new text-selection source replaces the sheet, and the one it replaces clears nothing.
    view->model().update([](EditorViewState& s) { s.textSelectionSource = TextSelectionSource {}; });
    // QPointer becomes null if the first dialog is deleted, so it is compared by pointer only
    // after the checks above.
    QPointer<QDialog> first = sheetsNamed("textSelectionSheet").value(0);
    ASSERT_TRUE(first);
    // A second default-built source is expected to get an id of its own, which is what lets the
    // replacement be told apart.
    const TextSelectionSource second;
    view->model().update([&](EditorViewState& s) { s.textSelectionSource = second; });
    QCoreApplication::processEvents();
    ASSERT_EQ(sheetsNamed("textSelectionSheet").size(), 1);
    // Exactly one sheet is showing and it is a new dialog, not the first.
    EXPECT_NE(sheetsNamed("textSelectionSheet")[0], first.data());
    ASSERT_TRUE(view->model().state().textSelectionSource);
    // The replaced sheet's dismissal didn't clear the request: the state still holds the second
    // source.
    EXPECT_EQ(view->model().state().textSelectionSource->id, second.id);

    // Clearing the request closes the sheet.
    view->model().update([](EditorViewState& s) { s.textSelectionSource.reset(); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheetsNamed("textSelectionSheet").isEmpty());
}

TEST_F(EditorViewTest, TheCanvasPlaceShowsTheRasterOrTheFailureNotice)
{
    // The raster is produced after the view opens, so the test waits for it before painting.
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return view->model().state().sourceRaster.has_value(); }));
    // repaint paints at once, without waiting for the event loop, so the frame count reflects this
    // paint.
    view->canvas().repaint();
    EXPECT_GT(view->canvas().rasterFramesPainted(), 0);
    // The design canvas fits inside the margin, or sits centred at a set zoom.
    EXPECT_EQ(CompositionView::canvasPlacement(QSizeF(400, 300), QRectF(0, 0, 856, 656), std::nullopt),
        QRectF(28, 28, 800, 600));
    // At zoom 0.5 the design is 200 × 150, centred at (856 - 200) / 2 = 328 and (656 - 150) / 2 =
    // 253.
    EXPECT_EQ(CompositionView::canvasPlacement(QSizeF(400, 300), QRectF(0, 0, 856, 656), 0.5),
        QRectF(328, 253, 200, 150));
}

// Canvas tests on a known backdrop: solid red with default shadow settings, so pixels outside the
// capture read as the backdrop.
class EditorCanvasTest : public EditorViewTest {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test before its body if the raster never arrives.
        ASSERT_TRUE(EditorHarness::waitUntil([&] { return view->model().state().sourceRaster.has_value(); }));
        document.setBackgroundMode(BackgroundMode::solid);
        document.setBackgroundStartColor({ 1, 0, 0, 1 });
        document.setShadow({});
    }
    // Grabs the canvas widget as painted, in the canvas widget's own coordinates.
    QImage shown() const { return view->canvas().grab().toImage(); }
    QRectF imageFrame() const
    {
        // The layout's image frame is relative to the canvas rect, so it is moved by the rect's
        // top-left into widget coordinates to match the grabbed image.
        return view->canvas().layout().imageFrame.translated(view->canvas().canvasRect().topLeft());
    }
};

TEST_F(EditorCanvasTest, ShowsTheCaptureOnItsBackdropAndFollowsTheDocument)
{
    const QRectF frame = imageFrame();
    const QRectF canvas = view->canvas().canvasRect();
    ASSERT_FALSE(frame.isEmpty());
    // The capture is expected to show dark cyan at the frame centre, and the backdrop red 3 points
    // inside the canvas corner.
    EXPECT_EQ(shown().pixelColor(frame.center().toPoint()), QColor(Qt::darkCyan));
    EXPECT_EQ(shown().pixelColor((canvas.topLeft() + QPointF(3, 3)).toPoint()), QColor(Qt::red));
    // A change of the document shows at once, without any other event.
    document.setBackgroundStartColor({ 0, 0, 1, 1 });
    // No event is handled between the change and the grab, so the canvas must pick up document
    // changes on its own.
    EXPECT_EQ(shown().pixelColor((canvas.topLeft() + QPointF(3, 3)).toPoint()), QColor(Qt::blue));
    const double before = imageFrame().width();
    // More padding leaves less room for the capture, so its frame gets narrower.
    document.setPadding(120);
    EXPECT_LT(imageFrame().width(), before);
}

TEST_F(EditorCanvasTest, TheOpenCropToolShowsTheWholeCapture)
{
    // The crop rect is in fractions of the capture: x 0, y 0, half the width, the full height.
    document.setCropRect({ 0, 0, 0.5, 1 });
    const QRectF cropped = view->canvas().canvasRect();
    EXPECT_LT(cropped.width(), cropped.height()); // 200 × 300 of the 400 × 300 capture
    // Selecting the crop tool drops the crop from the canvas so the whole capture can be seen and
    // adjusted.
    document.setSelection(EditorSelection::crop());
    const QRectF whole = view->canvas().canvasRect();
    EXPECT_GT(whole.width(), whole.height());
    // The whole capture fills the frame: its right half lies right of the frame's middle, dimmed by the
    // crop overlay (black at 52 %) because it lies outside the crop.
    const QColor right
        = shown().pixelColor((imageFrame().center() + QPointF(imageFrame().width() / 4, 0)).toPoint());
    // Dark cyan is (0, 128, 128); black at 52 % leaves 48 % of each channel, about 61, so red
    // stays 0 and green and blue come within 3 of 61.
    EXPECT_EQ(right.red(), 0);
    EXPECT_NEAR(right.green(), 128 * 0.48, 3);
    EXPECT_NEAR(right.blue(), 128 * 0.48, 3);
    // The left half lies inside the crop, so it stays undimmed dark cyan.
    EXPECT_EQ(shown().pixelColor((imageFrame().center() - QPointF(imageFrame().width() / 4, 0)).toPoint()),
        QColor(Qt::darkCyan));
}

TEST_F(EditorCanvasTest, TheCropControlsSayWhatADragThereDoes)
{
    // Outside the crop tool the canvas gives no tooltip and no accessible name, even with a crop
    // set.
    document.setCropRect({ 0.25, 0.25, 0.5, 0.5 });
    EXPECT_EQ(view->canvas().toolTipAt(imageFrame().center()), QString());
    EXPECT_EQ(view->canvas().accessibleName(), QString());
    document.setSelection(EditorSelection::crop());
    EXPECT_EQ(view->canvas().accessibleName(), "Crop controls");
    const QRectF frame = imageFrame();
    // The crop covers the middle half, so its top-left corner lies a quarter of the frame in from
    // the frame's own corner.
    const QPointF cropTopLeft(frame.left() + frame.width() / 4, frame.top() + frame.height() / 4);
    // Inside the crop a drag moves it, at its corner a drag resizes it, and outside it there is no
    // tooltip.
    EXPECT_EQ(view->canvas().toolTipAt(frame.center()), "Drag to move the crop");
    EXPECT_EQ(view->canvas().toolTipAt(cropTopLeft + QPointF(2, 2)), "Drag to crop");
    EXPECT_EQ(view->canvas().toolTipAt(frame.topLeft() + QPointF(2, 2)), QString());
    // Selecting something else takes the crop controls' name away again.
    document.setSelection(EditorSelection::image());
    EXPECT_EQ(view->canvas().accessibleName(), QString());
}

TEST_F(EditorCanvasTest, ABackgroundTapClearsTheSelectionAndTheTextEditor)
{
    document.setSelection(EditorSelection::image());
    // Puts the view into text editing so the click has two things to clear.
    view->model().update([](EditorViewState& s) { s.editingTextID = QUuid::createUuid(); });
    // A plain click at the frame centre, with no overlay object under it, counts as a tap on the
    // background.
    QTest::mouseClick(&view->canvas(), Qt::LeftButton, {}, imageFrame().center().toPoint());
    EXPECT_TRUE(document.selection().isNone());
    EXPECT_FALSE(view->model().state().editingTextID);
}

TEST_F(EditorCanvasTest, WhileCoversAreEditedADragOnTheCaptureAddsOne)
{
    // The cover-editing mode is what turns a drag on the capture into a new cover.
    view->model().update([](EditorViewState& s) { s.editingRedactionCovers = true; });
    const QPoint from = imageFrame().center().toPoint();
    // Press, move and release make a 40 × 20 point drag from the frame centre.
    QTest::mousePress(&view->canvas(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&view->canvas(), from + QPoint(20, 10));
    QTest::mouseRelease(&view->canvas(), Qt::LeftButton, {}, from + QPoint(40, 20));
    // Exactly one region is added, and a hand-drawn one is marked as manual.
    ASSERT_EQ(document.redaction().regions.size(), 1);
    EXPECT_EQ(document.redaction().regions[0].category, RedactionCategory::manual);
    // Region coordinates are fractions of the capture, so a drag starting at the frame centre
    // gives a left edge near 0.5.
    EXPECT_NEAR(document.redaction().regions[0].rect.left(), 0.5, 0.01);
}

} // namespace
} // namespace glimplet
