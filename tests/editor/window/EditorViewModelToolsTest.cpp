/*
 * Tests EditorViewModel's tool commands and keyboard shortcuts: how each button or key changes the
 * view state, the EditorDocument's layers and selection, and the usage features recorded through
 * the harness. The tool tests call the model's toggle and select methods, then check state,
 * document and usage together. The key table test calls EditorShortcuts::lookup directly. The
 * handleShortcut tests show the model acting on those results, including keys it consumes without
 * any effect. Several tests rely on the model remembering the last placed layer between
 * handlePlacementFinished and the end of placement, so their calls follow that order.
 */
#include "analytics/UsageEvent.h"
#include "core/AppSettings.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditorShortcuts.h"
#include "editor/window/EditorViewModel.h"
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Built the same way as the other view model tests. Members initialize in declaration order, so
// harness and settings exist before the document and model.
class EditorViewModelToolsTest : public ::testing::Test {
protected:
    EditorViewModelToolsTest()
        : document(std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults))
        , model(harness.services(), harness.captureItem(harness.writeCapture(QStringLiteral("page.png"))),
              QSizeF(64, 48), document, settings)
    { }

    // Reads, edits and writes back the image adjustments, so only the blur amount changes, in one
    // setImageAdjustments call.
    void setBlur(double blur)
    {
        ImageAdjustments adjustments = document.imageAdjustments();
        adjustments.blur = blur;
        document.setImageAdjustments(adjustments);
    }
    // Sets the redacted view and its review flag together. reviewed defaults to false, which
    // leaves the covers unconfirmed.
    void showRedacted(bool on, bool reviewed = false)
    {
        RedactionSettings redaction = document.redaction();
        redaction.showingRedacted = on;
        redaction.reviewed = reviewed;
        document.setRedaction(redaction);
    }
    // Usage features recorded since harness.usage.events was last cleared, in order.
    QList<UsageFeature> features() const { return harness.usage.features(); }

    EditorHarness harness;
    AppSettings settings { harness.defaults };
    EditorDocument document;
    EditorViewModel model;
};

// The first press enters arrow placement: it clears the selection and text editing, opens the
// sidebar and records arrow. After a finished placement, the second press leaves placement,
// selects the arrow reported by handlePlacementFinished, and then forgets it.
TEST_F(EditorViewModelToolsTest, ArrowTwiceEntersAndLeavesPlacementSelectingTheLastArrowDrawn)
{
    const QUuid text = document.addText();
    model.update([&](EditorViewState& s) { s.editingTextID = text; });
    model.toggleArrowTool();
    EXPECT_TRUE(model.state().placementTool && model.state().placementTool->isArrow());
    EXPECT_TRUE(document.selection().isNone()) << "entering deselects everything";
    EXPECT_FALSE(model.state().editingTextID) << "and ends the text editing";
    EXPECT_TRUE(model.state().inspectorOpen) << "the sidebar shows the arrow style";
    EXPECT_EQ(features(), QList<UsageFeature> { UsageFeature::arrow });

    const QUuid arrow = document.addArrow();
    model.handlePlacementFinished(EditorSelection::arrow(arrow));
    // Clearing the selection here shows that the reselect comes from the remembered placement, not
    // from the current selection.
    document.setSelection(EditorSelection::none());
    model.toggleArrowTool();
    EXPECT_FALSE(model.state().placementTool);
    EXPECT_EQ(document.selection(), EditorSelection::arrow(arrow)) << "leaving selects the last arrow drawn";
    EXPECT_FALSE(model.state().lastPlacedSelection);

    // Without drawing anything, leaving selects nothing.
    model.toggleArrowTool();
    model.toggleArrowTool();
    EXPECT_TRUE(document.selection().isNone());
}

// Editing an existing arrow's style through setArrows updates arrowDefaults, so width 11 carries
// into the next arrow tool. The defaults keep an id of their own rather than the edited arrow's.
TEST_F(EditorViewModelToolsTest, NewArrowsTakeTheRememberedArrowStyle)
{
    const QUuid id = document.addArrow();
    QList<ArrowLayer> arrows = document.arrows();
    arrows[0].lineWidth = 11;
    document.setArrows(arrows); // an edit of an existing arrow is remembered
    model.selectPlacementTool(CanvasPlacementTool::arrow());
    EXPECT_EQ(model.state().arrowDefaults.lineWidth, 11);
    EXPECT_NE(model.state().arrowDefaults.id, id);
}

// Adding text while placing arrows with the shape picker open ends both, puts the text at the
// placement anchor and selects it, and starts editing it. Usage holds arrow from entering the
// tool, then text.
TEST_F(EditorViewModelToolsTest, TextWhileTheArrowToolIsActiveEndsPlacementAndOpensTheNewTextForTyping)
{
    model.toggleArrowTool();
    model.toggleShapePicker();
    model.addText();
    const QList<TextLayer> texts = document.textLayers();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].position, QPointF(0.5, 0.24)) << "at the last placement anchor";
    EXPECT_EQ(document.selection(), EditorSelection::text(texts[0].id));
    EXPECT_EQ(model.state().editingTextID, texts[0].id);
    EXPECT_FALSE(model.state().placementTool);
    EXPECT_FALSE(model.state().showingShapes);
    EXPECT_TRUE(model.state().inspectorOpen);
    EXPECT_EQ(features(), (QList<UsageFeature> { UsageFeature::arrow, UsageFeature::text }));
}

// Pressing "Adjustments", "Crop" or "Blur" from a given sidebar state.
TEST_F(EditorViewModelToolsTest, AdjustmentsCropAndBlurToggleAsTheirButtonsSay)
{
    // Which button a case presses.
    enum class Press { adjustments, crop, blur };
    // Each case gives the state before the press (selection, sidebar, blur tool, sticker panel),
    // the press, and the expected selection, sidebar, blur tool and usage after it.
    struct Case {
        const char* name;
        EditorSelection selection;
        bool inspectorOpen, blurTool, stickers;
        Press press;
        EditorSelection selectionAfter;
        bool inspectorOpenAfter, blurToolAfter;
        std::optional<UsageFeature> recorded;
    };
    const EditorSelection image = EditorSelection::image(), crop = EditorSelection::crop(),
                          none = EditorSelection::none();
    // Adjustments and Crop close and deselect only when their own inspector is already showing
    // plainly. With the blur tool or sticker panel on top, or with the sidebar closed, they open
    // instead and record usage. Closing records nothing.
    const Case cases[] = {
        { "adjustments open: closes and deselects", image, true, false, false, Press::adjustments, none,
            false, false, std::nullopt },
        { "blur tool open: plain adjustments", image, true, true, false, Press::adjustments, image, true,
            false, UsageFeature::adjustments },
        { "closed: opens the adjustments", none, false, false, false, Press::adjustments, image, true, false,
            UsageFeature::adjustments },
        { "image selected but sidebar closed: opens", image, false, false, false, Press::adjustments, image,
            true, false, UsageFeature::adjustments },
        { "sticker panel over the image: opens", image, true, false, true, Press::adjustments, image, true,
            false, UsageFeature::adjustments },
        { "crop open: closes", crop, true, false, false, Press::crop, none, false, false, std::nullopt },
        { "adjustments open: crop instead", image, true, false, false, Press::crop, crop, true, false,
            UsageFeature::crop },
        { "crop from the blur tool drops the blur tool", image, true, true, false, Press::crop, crop, true,
            false, UsageFeature::crop },
        { "blur from the adjustments", image, true, false, false, Press::blur, image, true, true,
            UsageFeature::blur },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.setSelection(c.selection);
        model.update([&](EditorViewState& s) {
            s.inspectorOpen = c.inspectorOpen;
            s.blurToolSelected = c.blurTool;
            s.showingStickers = c.stickers;
            // The redaction inspector is turned off, so in every case the sidebar would show the
            // selection's own inspector.
            s.showsRedactionInspector = false;
        });
        // Cleared after the setup so only the usage from the press itself is compared.
        harness.usage.events.clear();
        switch (c.press) {
        case Press::adjustments:
            model.toggleInspectorSelection(image);
            break;
        case Press::crop:
            model.toggleInspectorSelection(crop);
            break;
        case Press::blur:
            model.selectBlurTool();
            break;
        }
        EXPECT_EQ(document.selection(), c.selectionAfter);
        EXPECT_EQ(model.state().inspectorOpen, c.inspectorOpenAfter);
        EXPECT_EQ(model.state().blurToolSelected, c.blurToolAfter);
        // Every press, whether it opens or closes, leaves the sticker panel hidden.
        EXPECT_FALSE(model.state().showingStickers);
        EXPECT_EQ(features(), c.recorded ? QList<UsageFeature> { *c.recorded } : QList<UsageFeature> {});
    }
}

// Selecting the blur tool raises blur to at least 12 and forces the radial style: 0 and 5 become
// 12, while 30 stays 30. It also selects the image and marks the blur tool as selected.
TEST_F(EditorViewModelToolsTest, BlurRaisesTheAmountToTwelveAndMakesItRadial)
{
    for (const auto& [before, after] : { std::pair { 0.0, 12.0 }, { 5.0, 12.0 }, { 30.0, 30.0 } }) {
        SCOPED_TRACE(before);
        ImageAdjustments adjustments;
        adjustments.blur = before;
        adjustments.blurStyle = ImageBlurStyle::tilt;
        document.setImageAdjustments(adjustments);
        model.selectBlurTool();
        EXPECT_EQ(document.imageAdjustments().blur, after);
        EXPECT_EQ(document.imageAdjustments().blurStyle, ImageBlurStyle::radial);
        EXPECT_EQ(document.selection(), EditorSelection::image());
        EXPECT_TRUE(model.state().blurToolSelected);
    }
}

// Press 1 adds a loupe and selects it. Press 2 sees a loupe selected and only deselects, leaving 1
// loupe. Press 3 adds a second. With the image selected, press 4 adds a third and selects it. Only
// the three adding presses record usage.
TEST_F(EditorViewModelToolsTest, LoupeAddsAnotherUnlessALoupeIsSelected)
{
    model.toggleLoupe();
    model.toggleLoupe(); // the new loupe is selected: this press only deselects it
    EXPECT_EQ(document.loupes().size(), 1);
    EXPECT_TRUE(document.selection().isNone());
    model.toggleLoupe();
    document.setSelection(EditorSelection::image());
    model.toggleLoupe();
    ASSERT_EQ(document.loupes().size(), 3);
    EXPECT_EQ(document.selection(), EditorSelection::loupe(document.loupes()[2].id));
    EXPECT_EQ(features(), QList<UsageFeature>(3, UsageFeature::loupe));
}

// Background clears the selection and shows the backdrop settings in the open sidebar; pressed
// again while they show, it closes the sidebar. After the redaction controls open, nothing is
// selected yet the backdrop is not shown, so the next press shows it instead of closing.
TEST_F(EditorViewModelToolsTest, BackgroundClosesWhenShownAndOtherwiseShowsTheBackdropSettings)
{
    // Adding a shape selects it, which the assertion below confirms before Background is pressed.
    const QUuid shape = document.addShape(ShapeKind::star, std::nullopt, { 0.5, 0.5 });
    model.update([](EditorViewState& s) { s.inspectorOpen = true; });
    ASSERT_EQ(document.selection(), EditorSelection::shape(shape));
    EXPECT_FALSE(model.isShowingBackgroundInspector());
    model.toggleBackgroundInspector();
    EXPECT_TRUE(document.selection().isNone());
    EXPECT_TRUE(model.state().inspectorOpen);
    EXPECT_TRUE(model.isShowingBackgroundInspector());
    model.toggleBackgroundInspector();
    EXPECT_FALSE(model.state().inspectorOpen);
    // The redaction controls or the sticker panel are not the backdrop settings.
    model.openRedactionControls();
    EXPECT_FALSE(model.isShowingBackgroundInspector());
    model.toggleBackgroundInspector();
    EXPECT_TRUE(model.isShowingBackgroundInspector());
}

// canDeleteSelection is true for arrows, stickers and additional figures. It is true for the image
// only when blur is above zero and for the main figure only when it is visible. It is false with
// no selection and for the crop tool.
TEST_F(EditorViewModelToolsTest, DeleteIsOfferedOnlyForWhatItCanRemove)
{
    const QUuid arrow = document.addArrow();
    struct Case {
        const char* name;
        EditorSelection selection;
        double blur;
        bool puppetVisible;
        bool expected;
    };
    const Case cases[] = {
        { "arrow", EditorSelection::arrow(arrow), 0, false, true },
        { "sticker", EditorSelection::sticker(QUuid::createUuid()), 0, false, true },
        { "additional figure", EditorSelection::additionalPuppet(QUuid::createUuid()), 0, false, true },
        { "nothing", EditorSelection::none(), 0, false, false },
        { "crop tool", EditorSelection::crop(), 0, false, false },
        { "unblurred image", EditorSelection::image(), 0, false, false },
        { "blurred image", EditorSelection::image(), 4, false, true },
        { "hidden figure", EditorSelection::puppet(), 0, false, false },
        { "shown figure", EditorSelection::puppet(), 0, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Blur and figure visibility are set before the selection, so each case is judged on its
        // own values.
        setBlur(c.blur);
        document.setPuppetVisible(c.puppetVisible);
        document.setSelection(c.selection);
        EXPECT_EQ(model.canDeleteSelection(), c.expected);
    }
}

// Deletion is refused while covers or a text are being edited. Deleting the just-placed arrow also
// forgets it as the last placed layer, so ending placement afterwards does not reselect a layer
// that is gone. Deleting the selected image resets its blur to 0, after which the image is no
// longer deletable.
TEST_F(EditorViewModelToolsTest, DeleteIsRefusedWhileEditingAndForgetsTheLayerJustPlaced)
{
    const QUuid arrow = document.addArrow();
    model.update([](EditorViewState& s) { s.editingRedactionCovers = true; });
    EXPECT_FALSE(model.deleteSelection());
    model.update([&](EditorViewState& s) {
        s.editingRedactionCovers = false;
        s.editingTextID = QUuid::createUuid();
    });
    EXPECT_FALSE(model.deleteSelection());
    EXPECT_EQ(document.arrows().size(), 1);

    model.update([](EditorViewState& s) { s.editingTextID.reset(); });
    model.selectPlacementTool(CanvasPlacementTool::arrow());
    model.handlePlacementFinished(EditorSelection::arrow(arrow));
    EXPECT_TRUE(model.deleteSelection());
    EXPECT_TRUE(document.arrows().isEmpty());
    EXPECT_FALSE(model.state().lastPlacedSelection);
    model.endPlacement();
    EXPECT_TRUE(document.selection().isNone()) << "the deleted arrow is not selected again";

    setBlur(8);
    document.setSelection(EditorSelection::image());
    EXPECT_TRUE(model.deleteSelection());
    EXPECT_EQ(document.imageAdjustments().blur, 0) << "deleting the blurred image removes the blur";
    EXPECT_FALSE(model.deleteSelection()) << "nothing left to delete";
}

// The redaction eye toggles showingRedacted. Turning it on from elsewhere opens the redaction
// inspector and ends placement and the scan sheet. Turning it off changes nothing else. Turning it
// on while the redaction inspector already shows leaves any open sheet alone.
TEST_F(EditorViewModelToolsTest, TheEyeOpensTheRedactionControlsOnlyWhenTurningTheRedactedViewOn)
{
    model.update([](EditorViewState& s) {
        s.showingScanActions = true;
        s.placementTool = CanvasPlacementTool::arrow();
    });
    model.handleRedactionEyeToggle();
    EXPECT_TRUE(document.redaction().showingRedacted);
    EXPECT_TRUE(model.state().showsRedactionInspector);
    EXPECT_TRUE(model.state().inspectorOpen);
    EXPECT_FALSE(model.state().placementTool);
    EXPECT_FALSE(model.state().showingScanActions);

    // Back to the original: nothing beyond the switch.
    model.update([](EditorViewState& s) { s.showingShapes = true; });
    model.handleRedactionEyeToggle();
    EXPECT_FALSE(document.redaction().showingRedacted);
    EXPECT_TRUE(model.state().showingShapes);
    EXPECT_TRUE(model.state().showsRedactionInspector);

    // With the controls already open the interaction is left alone.
    model.handleRedactionEyeToggle();
    EXPECT_TRUE(document.redaction().showingRedacted);
    EXPECT_TRUE(model.state().showingShapes);
}

// The sticker strip keeps its last tab across closing and reopening. Opening the character tab
// with an ID shows that character's detail; opening it without one clears the detail and opens the
// character browser.
TEST_F(EditorViewModelToolsTest, StickerPanelKeepsItsTabAndShowsTheCharacterBrowserWithoutACharacter)
{
    model.openStickerPanel(MacStickerTab::emoji);
    // Toggling the open panel closes both it and the sidebar.
    model.toggleStickerPanel();
    EXPECT_FALSE(model.state().showingStickers);
    EXPECT_FALSE(model.state().inspectorOpen);
    model.toggleStickerPanel();
    EXPECT_EQ(model.state().stickerTab, MacStickerTab::emoji) << "the strip keeps the last used tab";
    EXPECT_TRUE(model.state().showingStickers && model.state().inspectorOpen);

    model.openStickerPanel(MacStickerTab::character, QStringLiteral("c1"));
    EXPECT_EQ(model.state().selectedSavedCharacterID, QStringLiteral("c1"));
    EXPECT_FALSE(model.state().characterBrowserOpen);
    model.openStickerPanel(MacStickerTab::character);
    EXPECT_FALSE(model.state().selectedSavedCharacterID);
    EXPECT_TRUE(model.state().characterBrowserOpen);
}

// Ending arrow placement first reselects the last arrow; then the highlight is added at the centre
// and selected. selectedShapeLayer looks up the selected ID in the document and returns nothing
// once that shape is deleted.
TEST_F(EditorViewModelToolsTest, AShapeChosenWhileDrawingArrowsEndsThePlacementFirst)
{
    model.toggleArrowTool();
    const QUuid arrow = document.addArrow();
    model.handlePlacementFinished(EditorSelection::arrow(arrow));
    QList<EditorSelection> selections;
    // Connected after the arrow is placed, so only the selections caused by addShapeOfKind are
    // captured.
    QObject::connect(
        &document, &EditorDocument::selectionChanged, [&] { selections.append(document.selection()); });
    model.addShapeOfKind(ShapeKind::highlight);
    ASSERT_EQ(document.shapes().size(), 1);
    const ShapeLayer shape = document.shapes()[0];
    EXPECT_EQ(shape.kind, ShapeKind::highlight);
    EXPECT_EQ(shape.position, QPointF(0.5, 0.5));
    EXPECT_EQ(selections,
        (QList<EditorSelection> { EditorSelection::arrow(arrow), EditorSelection::shape(shape.id) }));
    EXPECT_EQ(model.selectedShapeLayer(), shape);
    EXPECT_TRUE(model.state().inspectorOpen);
    EXPECT_FALSE(model.state().placementTool);
    EXPECT_EQ(features().last(), UsageFeature::shape);
    document.deleteSelection();
    document.setSelection(EditorSelection::shape(shape.id));
    EXPECT_FALSE(model.selectedShapeLayer()) << "a shape that is gone binds nothing";
}

// The key table: (key, modifiers, auto-repeat) → shortcut.
TEST(EditorShortcuts, KeysMapAsTheTableSays)
{
    using enum EditorShortcut;
    const auto ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    // Each row gives a key code, its modifiers, whether the event is an auto-repeat, and the
    // shortcut expected, if any.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool repeat;
        std::optional<EditorShortcut> expected;
    };
    // Plain letters map with no modifiers, and the keypad flag is ignored. Shift, Meta or Alt
    // alone give nothing, as do Ctrl+Shift+1 and Ctrl+Alt+C. R maps to heldRedactedView only as a
    // repeat, while A stays arrowTool when repeated. Escape matches even with Ctrl and Alt held.
    const Case cases[] = {
        { Qt::Key_Escape, ctrl | alt, false, escape },
        { Qt::Key_Plus, ctrl | shift, false, zoomIn }, // Shift-Ctrl-= gives "+" on many layouts
        { Qt::Key_Equal, ctrl, false, zoomIn },
        { 0x2212, ctrl, false, zoomOut },
        { Qt::Key_Underscore, ctrl | shift, false, zoomOut },
        { Qt::Key_0, ctrl | shift, false, zoomToFit },
        { Qt::Key_1, ctrl, false, actualSize },
        { Qt::Key_1, ctrl | shift, false, std::nullopt },
        { Qt::Key_C, ctrl, false, copyImage },
        { Qt::Key_E, ctrl, false, saveAs },
        { Qt::Key_R, ctrl, false, recipes },
        { Qt::Key_C, ctrl | shift, false, copyAllText },
        { Qt::Key_T, ctrl | shift, false, selectTextFreely },
        { Qt::Key_E, ctrl | alt, false, copyMenu },
        { Qt::Key_C, ctrl | alt, false, std::nullopt },
        { Qt::Key_R, {}, false, redactedView },
        { Qt::Key_R, {}, true, heldRedactedView },
        { Qt::Key_A, {}, true, arrowTool },
        { Qt::Key_T, {}, false, addText },
        { Qt::Key_S, {}, false, shapePicker },
        { Qt::Key_C, {}, false, crop },
        { Qt::Key_J, {}, false, adjustments },
        { Qt::Key_M, {}, false, characters },
        { Qt::Key_E, {}, false, stickers },
        { Qt::Key_L, {}, false, loupe },
        { Qt::Key_B, Qt::KeypadModifier, false, blurTool }, // the keypad flag does not count
        { Qt::Key_O, {}, false, textRecognitionMenu },
        { Qt::Key_T, shift, false, std::nullopt }, // Shift alone is no shortcut combination
        { Qt::Key_T, Qt::MetaModifier, false, std::nullopt },
        { Qt::Key_T, alt, false, std::nullopt },
        { Qt::Key_X, {}, false, std::nullopt },
        { Qt::Key_F1, {}, false, std::nullopt },
        { Qt::Key_Shift, shift, false, std::nullopt },
    };
    for (const Case& c : cases) {
        // Names a failing row by its readable key sequence.
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers.toInt()).toString().toStdString());
        EXPECT_EQ(EditorShortcuts::lookup(c.key, c.modifiers, c.repeat), c.expected);
    }
}

// S opens the shape picker. The first Escape closes only the picker and leaves the sidebar open; a
// second Escape closes the sidebar. Each key reports that it was handled.
TEST_F(EditorViewModelToolsTest, EscapeClosesTheShapePickerFirstThenTheSidebar)
{
    model.update([](EditorViewState& s) { s.inspectorOpen = true; });
    EXPECT_TRUE(model.handleShortcut(Qt::Key_S, {}, false));
    EXPECT_TRUE(model.state().showingShapes);
    EXPECT_TRUE(model.handleShortcut(Qt::Key_Escape, {}, false));
    EXPECT_FALSE(model.state().showingShapes);
    EXPECT_TRUE(model.state().inspectorOpen);
    EXPECT_TRUE(model.handleShortcut(Qt::Key_Escape, {}, false));
    EXPECT_FALSE(model.state().inspectorOpen);
}

// The first R press switches the redacted view on. The three repeats count as handled but do not
// switch it back, so it ends on. Shift+T is no shortcut, so handleShortcut returns false.
TEST_F(EditorViewModelToolsTest, HeldRedactedViewKeyTogglesOnceAndSwallowsTheRepeats)
{
    EXPECT_TRUE(model.handleShortcut(Qt::Key_R, {}, false));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(model.handleShortcut(Qt::Key_R, {}, true));
    EXPECT_TRUE(document.redaction().showingRedacted);
    EXPECT_FALSE(model.handleShortcut(Qt::Key_T, Qt::ShiftModifier, false));
}

// With the redacted view on and unreviewed, Ctrl+Shift+T is still reported as handled but starts
// no text selection. Instead it opens the redaction inspector and the review notice.
TEST_F(EditorViewModelToolsTest, SelectTextFreelyBehindTheRedactionGateIsStillTaken)
{
    showRedacted(true);
    EXPECT_TRUE(model.handleShortcut(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, false));
    EXPECT_FALSE(model.state().textSelectionSource);
    EXPECT_TRUE(model.state().showsRedactionInspector) << "the gate opened the redaction review";
    EXPECT_TRUE(model.state().showingRedactionReviewNotice);
}

// Ctrl+R opens recipes, ends the arrow placement started above and records recipes. Ctrl+Alt+E
// opens the copy sheet, then shuts it on the second press. Ctrl+= sets a viewport zoom.
TEST_F(EditorViewModelToolsTest, RecipesAndTheCopyMenuKeysOpenTheirViews)
{
    model.toggleArrowTool();
    EXPECT_TRUE(model.handleShortcut(Qt::Key_R, Qt::ControlModifier, false));
    EXPECT_TRUE(model.state().showingRecipes);
    EXPECT_FALSE(model.state().placementTool);
    EXPECT_EQ(features().last(), UsageFeature::recipes);
    EXPECT_TRUE(model.handleShortcut(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, false));
    EXPECT_TRUE(model.state().showingCopyActions);
    EXPECT_TRUE(model.handleShortcut(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, false));
    EXPECT_FALSE(model.state().showingCopyActions);
    EXPECT_TRUE(model.handleShortcut(Qt::Key_Equal, Qt::ControlModifier, false));
    EXPECT_TRUE(model.state().viewportZoom);
}

} // namespace
} // namespace glimplet
