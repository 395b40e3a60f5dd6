/*
 * Tests how EditorViewModel's view state reacts to its own commands and to changes on the
 * EditorDocument it is given: the starting state, the sidebar opening on selection changes,
 * redaction toggles and review resets, interaction resets, character deletion, queued alerts,
 * reading a stored shirt area, and cancelling scheduled tasks when the model is destroyed. Each
 * test builds the model over a capture the harness writes. It sets up state by editing the
 * document or calling model.update. It then checks model.state() and the document. The harness's
 * usage events, shown alerts, deleted characters, raster loads and timer show what the model did
 * outside itself.
 */
#include "editor/window/EditorViewModel.h"

#include "core/AppSettings.h"
#include "editor/model/EditorStylePreferences.h"
#include "support/EditorHarness.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Members are constructed in declaration order, so harness and settings exist before the
// constructor builds the document and model from harness.defaults. The tests rely on the model
// seeing every later change made to this document.
class EditorViewModelTest : public ::testing::Test {
protected:
    // The page is given as a 64×48 size over a capture file written by the harness. No raster is
    // loaded at this point, as the first test checks.
    EditorViewModelTest()
        : document(std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults))
        , model(harness.services(), harness.captureItem(harness.writeCapture(QStringLiteral("page.png"))),
              QSizeF(64, 48), document, settings)
    { }

    // Copies the current redaction settings, lets the test edit the copy, then writes it back in
    // one setRedaction call. The model therefore reacts to a single document change carrying all
    // the edits together.
    void setRedaction(const std::function<void(RedactionSettings&)>& change)
    {
        RedactionSettings redaction = document.redaction();
        change(redaction);
        document.setRedaction(redaction);
    }

    EditorHarness harness;
    AppSettings settings { harness.defaults };
    EditorDocument document;
    EditorViewModel model;
};

// Construction alone must not touch the raster service: loads stays 0, and the raster and viewport
// zoom stay empty until the page is shown.
TEST_F(EditorViewModelTest, StateStartsAsEveryPageEditorDoes)
{
    const EditorViewState& state = model.state();
    EXPECT_FALSE(state.inspectorOpen);
    EXPECT_TRUE(state.avatarCaptureStartsFresh);
    EXPECT_EQ(state.stickerTab, MacStickerTab::character);
    EXPECT_EQ(state.lastPlacementAnchor, QPointF(0.5, 0.24));
    EXPECT_EQ(state.cropAspect, CropAspectPreset::free);
    EXPECT_EQ(toRaw(state.cropAspect), QStringLiteral("Free"));
    EXPECT_EQ(state.fittedZoom, 1.0);
    EXPECT_FALSE(state.viewportZoom);
    EXPECT_FALSE(state.sourceRaster);
    EXPECT_FALSE(state.rasterLoadFailed);
    EXPECT_EQ(state.arrowDefaults.startStyle, LineEndStyle::line);
    EXPECT_EQ(state.arrowDefaults.endStyle, LineEndStyle::arrow);
    EXPECT_EQ(state.arrowDefaults.lineWidth, 6);
    EXPECT_EQ(state.arrowDefaults.color, (LayerColor { 0.98, 0.45, 0.12, 1 }));
    EXPECT_FALSE(state.arrowDefaults.control);
    EXPECT_FALSE(state.arrowDefaults.id.isNull());
    // Nothing starts before the page is shown.
    EXPECT_EQ(harness.rasters.loads, 0);
}

// Each inserted character image lands on the diagonal, with x equal to y. The expected values fit
// 0.5 + 0.035 × (stickers already present mod 5). With 4 present, the first insert lands at 0.64;
// at 5 present it wraps back to 0.5; at 6 it steps to 0.535.
TEST_F(EditorViewModelTest, InsertedCharacterImagesStepDiagonallyAndWrapAfterFive)
{
    // Four placeholder stickers put the first insert at the last step before the wrap.
    QList<StickerLayer> stickers(4);
    document.setStickers(stickers);
    QList<double> positions;
    for (int i = 0; i < 3; ++i) {
        // The same bytes and name are used each round, so only the count of stickers already in
        // the document changes the position.
        model.insertCharacterImage(QByteArray("png"), QStringLiteral("Ada"));
        const StickerLayer added = document.stickers().last();
        EXPECT_EQ(added.position.x(), added.position.y());
        positions.append(added.position.x());
        EXPECT_EQ(added.name, QStringLiteral("My character · Ada"));
        EXPECT_EQ(added.size, 0.18);
        EXPECT_EQ(added.imageData, QByteArray("png"));
        EXPECT_TRUE(added.text.isEmpty());
        EXPECT_FALSE(added.sourceCharacterID);
        EXPECT_EQ(document.selection(), EditorSelection::sticker(added.id));
    }
    ASSERT_EQ(positions.size(), 3);
    EXPECT_DOUBLE_EQ(positions[0], 0.64);
    EXPECT_DOUBLE_EQ(positions[1], 0.5);
    EXPECT_DOUBLE_EQ(positions[2], 0.535);
}

// A change of the document's selection to something opens the sidebar and hides the redaction
// inspector, except while cover editing is on.
TEST_F(EditorViewModelTest, SelectingSomethingOpensTheSidebarUnlessCoversAreBeingEdited)
{
    model.update([](EditorViewState& s) { s.showsRedactionInspector = true; });
    // Selecting nothing leaves the sidebar closed.
    document.setSelection(EditorSelection::none());
    EXPECT_FALSE(model.state().inspectorOpen);

    document.setSelection(EditorSelection::image());
    EXPECT_TRUE(model.state().inspectorOpen);
    EXPECT_FALSE(model.state().showsRedactionInspector);

    // Only a changed selection counts: assigning the same one again leaves a closed sidebar closed.
    model.update([](EditorViewState& s) { s.inspectorOpen = false; });
    document.setSelection(EditorSelection::image());
    EXPECT_FALSE(model.state().inspectorOpen);

    // With cover editing on, even a real change from image to puppet leaves the sidebar closed and
    // cover editing running.
    model.update([](EditorViewState& s) { s.editingRedactionCovers = true; });
    document.setSelection(EditorSelection::puppet());
    EXPECT_FALSE(model.state().inspectorOpen);
    EXPECT_TRUE(model.state().editingRedactionCovers);
}

// Switching the redacted view either way ends cover editing, the scan action sheet and text
// selection. Only switching it on records the redacted usage feature.
TEST_F(EditorViewModelTest, TurningTheRedactedViewOnOrOffEndsCoverEditingAndTheTextSheets)
{
    for (const bool on : { true, false }) {
        // Usage is cleared each round, so the off round proves that switching off records nothing.
        harness.usage.events.clear();
        model.update([](EditorViewState& s) {
            s.editingRedactionCovers = true;
            s.showingScanActions = true;
            s.textSelectionSource = TextSelectionSource {};
        });
        setRedaction([&](RedactionSettings& r) { r.showingRedacted = on; });
        EXPECT_FALSE(model.state().editingRedactionCovers);
        EXPECT_FALSE(model.state().showingScanActions);
        EXPECT_FALSE(model.state().textSelectionSource);
        EXPECT_EQ(harness.usage.features(),
            on ? QList<UsageFeature> { UsageFeature::redacted } : QList<UsageFeature> {});
    }
    // Another assignment of the same value is no change.
    harness.usage.events.clear();
    model.update([](EditorViewState& s) { s.showingScanActions = true; });
    // Toggling faces changes the redaction settings but not showingRedacted, so the scan sheet
    // stays open and no usage is recorded.
    setRedaction([](RedactionSettings& r) { r.faces = !r.faces; });
    EXPECT_TRUE(model.state().showingScanActions);
    EXPECT_TRUE(harness.usage.events.isEmpty());
}

// Setting regions and reviewed in one change still ends unreviewed, because any change to the
// regions resets reviewed whatever value arrives with it.
TEST_F(EditorViewModelTest, AnyChangeOfTheCoversAsksForANewReview)
{
    RedactionRegion region;
    region.rect = QRectF(0.1, 0.1, 0.2, 0.2);
    setRedaction([&](RedactionSettings& r) {
        r.regions = { region };
        r.reviewed = true;
    });
    EXPECT_FALSE(document.redaction().reviewed);

    // Confirming stays confirmed while the covers stay as they are.
    setRedaction([](RedactionSettings& r) { r.reviewed = true; });
    EXPECT_TRUE(document.redaction().reviewed);
    setRedaction([](RedactionSettings& r) { r.faces = false; });
    EXPECT_TRUE(document.redaction().reviewed);

    // Switching one cover off is a change of the covers.
    setRedaction([](RedactionSettings& r) { r.regions[0].enabled = false; });
    EXPECT_FALSE(document.redaction().reviewed);
}

// resetInteraction ends placement, text editing, every open sheet and cover editing, clears the
// selection and requests a keyboard focus release once, but keeps the sidebar. closeControls is
// the call that closes it.
TEST_F(EditorViewModelTest, ClosingControlsEndsTheInteractionAndClosesTheSidebar)
{
    const QUuid text = document.addText();
    // Counts emissions so the test can show the reset requests the focus release exactly once.
    QSignalSpy focusReleases(&model, &EditorViewModel::keyboardFocusReleaseRequested);
    model.update([&](EditorViewState& s) {
        s.inspectorOpen = true;
        s.showsRedactionInspector = true;
        s.placementTool = CanvasPlacementTool::arrow();
        s.lastPlacedSelection = EditorSelection::text(text);
        s.editingTextID = text;
        s.showingShapes = s.showingStickers = s.showingRecipes = s.showingScanActions = s.showingCopyActions
            = true;
        s.editingRedactionCovers = true;
    });

    model.resetInteraction();
    const EditorViewState& state = model.state();
    EXPECT_TRUE(state.inspectorOpen) << "a reset leaves the sidebar as it is";
    EXPECT_TRUE(state.showsRedactionInspector);
    EXPECT_FALSE(state.placementTool);
    EXPECT_FALSE(state.lastPlacedSelection);
    EXPECT_FALSE(state.editingTextID);
    EXPECT_FALSE(state.showingShapes || state.showingStickers || state.showingRecipes
        || state.showingScanActions || state.showingCopyActions || state.editingRedactionCovers);
    EXPECT_TRUE(document.selection().isNone());
    EXPECT_EQ(focusReleases.size(), 1);

    model.closeControls();
    EXPECT_FALSE(model.state().inspectorOpen);
}

// Confirming deletion of the character whose detail is shown clears that detail and reopens the
// character browser at once. Deleting any other character only reaches the character store.
TEST_F(EditorViewModelTest, DeletingTheShownCharacterFallsBackToTheBrowserAtOnce)
{
    model.update([](EditorViewState& s) {
        s.selectedSavedCharacterID = QStringLiteral("c1");
        s.characterPendingDeletion = QStringLiteral("c1");
    });
    // A pending character deletion is reported as the deleteCharacter alert.
    ASSERT_EQ(model.pendingAlert(), EditorAlertKind::deleteCharacter);
    model.confirmCharacterDeletion();
    EXPECT_FALSE(model.state().characterPendingDeletion);
    EXPECT_FALSE(model.state().selectedSavedCharacterID);
    EXPECT_TRUE(model.state().characterBrowserOpen);
    EXPECT_EQ(harness.characters.deleted, QStringList { QStringLiteral("c1") });

    // Another character's deletion leaves the detail panel alone.
    model.update([](EditorViewState& s) {
        s.characterBrowserOpen = false;
        s.selectedSavedCharacterID = QStringLiteral("c2");
        s.characterPendingDeletion = QStringLiteral("c3");
    });
    model.confirmCharacterDeletion();
    EXPECT_EQ(model.state().selectedSavedCharacterID, QStringLiteral("c2"));
    EXPECT_FALSE(model.state().characterBrowserOpen);
    EXPECT_EQ(harness.characters.deleted.last(), QStringLiteral("c3"));
}

// Each presentPendingAlert call shows one alert, built from the matching state field, and clears
// that field once answered. The answer queued on the harness just before decides the button.
TEST_F(EditorViewModelTest, AlertsShowTheirTextsAndApplyTheAnswer)
{
    EXPECT_FALSE(model.pendingAlert());
    model.update([](EditorViewState& s) {
        s.textRecognitionError = QStringLiteral("No readable text was found in this screenshot.");
        s.showingRedactionReviewNotice = true;
        s.characterPendingDeletion = QStringLiteral("c9");
    });

    // One at a time, in the order they are attached.
    harness.alerts.answer(0);
    model.presentPendingAlert(nullptr);
    ASSERT_EQ(harness.alerts.shown.size(), 1);
    EXPECT_EQ(harness.alerts.shown[0].messageText, QStringLiteral("Couldn’t read the text"));
    EXPECT_EQ(harness.alerts.shown[0].informativeText,
        QStringLiteral("No readable text was found in this screenshot."));
    EXPECT_FALSE(model.state().textRecognitionError);

    harness.alerts.answer(0);
    model.presentPendingAlert(nullptr);
    EXPECT_EQ(harness.alerts.shown[1].messageText, QStringLiteral("Review redactions before sharing"));
    EXPECT_EQ(harness.alerts.shown[1].informativeText,
        QStringLiteral("Check the covers on the canvas, then click Confirm redactions in the sidebar."));
    EXPECT_FALSE(model.state().showingRedactionReviewNotice);

    // Cancel keeps the character.
    harness.alerts.answer(0);
    model.presentPendingAlert(nullptr);
    EXPECT_EQ(harness.alerts.shown[2].messageText, QStringLiteral("Delete this character?"));
    EXPECT_EQ(harness.alerts.shown[2].informativeText,
        QStringLiteral("This removes the saved character and its pose library from Glimplet."));
    EXPECT_EQ(harness.alerts.shown[2].buttons,
        (QStringList { QStringLiteral("Cancel"), QStringLiteral("Delete") }));
    EXPECT_FALSE(model.state().characterPendingDeletion);
    EXPECT_TRUE(harness.characters.deleted.isEmpty());

    // "Delete" deletes; closing the alert without a button does not.
    model.update([](EditorViewState& s) { s.characterPendingDeletion = QStringLiteral("c9"); });
    harness.alerts.answer(1);
    model.presentPendingAlert(nullptr);
    EXPECT_EQ(harness.characters.deleted, QStringList { QStringLiteral("c9") });
    model.update([](EditorViewState& s) { s.characterPendingDeletion = QStringLiteral("c8"); });
    harness.alerts.answer(-1);
    model.presentPendingAlert(nullptr);
    EXPECT_EQ(harness.characters.deleted.size(), 1);

    model.update([](EditorViewState& s) { s.textRecognitionError = QString(); });
    // makeAlert only builds an alert. A present but empty error text is used as given; only an
    // absent one falls back to the generic hint. Neither call presents anything, so the shown
    // count stays at the five presented above.
    EXPECT_EQ(model.makeAlert(EditorAlertKind::textRecognitionFailed).informativeText, QString());
    model.update([](EditorViewState& s) { s.textRecognitionError.reset(); });
    EXPECT_EQ(model.makeAlert(EditorAlertKind::textRecognitionFailed).informativeText,
        QStringLiteral("Please try another screenshot."));
    EXPECT_EQ(harness.alerts.shown.size(), 5);
}

// storedShirtArea accepts a stored array only when it holds exactly four numbers, read as x, y,
// width and height. A wrong count, a text or boolean element, a non-array value or a missing key
// all give no area.
TEST_F(EditorViewModelTest, StoredShirtAreasAreExactlyFourNumbers)
{
    struct Case {
        const char* name;
        std::optional<QVariant> stored;
        std::optional<QRectF> area;
    };
    const Case cases[] = {
        { "four numbers", QVariantList { 10, 20.5, 30, 40 }, QRectF(10, 20.5, 30, 40) },
        { "three numbers", QVariantList { 10, 20, 30 }, std::nullopt },
        { "five numbers", QVariantList { 1, 2, 3, 4, 5 }, std::nullopt },
        { "a text among them", QVariantList { 10, QStringLiteral("20"), 30, 40 }, std::nullopt },
        { "a boolean among them", QVariantList { 10, 20, 30, true }, std::nullopt },
        { "not an array", QVariant(QStringLiteral("10,20,30,40")), std::nullopt },
        { "nothing stored", std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own key, so no case reads a value stored by an earlier one.
        const QString key = QStringLiteral("sticker-shirt-area-v1-") + QString::fromLatin1(c.name);
        // A list is stored as an array. Any other value is stored as an empty array, followed by a
        // string under the same key.
        if (c.stored)
            harness.defaults.setArray(
                key, c.stored->typeId() == QMetaType::QVariantList ? c.stored->toList() : QVariantList {});
        if (c.stored && c.stored->typeId() != QMetaType::QVariantList)
            harness.defaults.setString(key, c.stored->toString());
        EXPECT_EQ(EditorViewModel::storedShirtArea(harness.defaults, key), c.area);
    }
}

// Builds its own objects instead of using the fixture, so the model can be destroyed while the
// harness, settings and document stay alive.
TEST(EditorViewModelLifetime, ThePagesPendingStatusClearAndPinchReportAreCalledOffWhenItGoes)
{
    EditorHarness harness;
    AppSettings settings { harness.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults) };
    auto model = std::make_unique<EditorViewModel>(harness.services(),
        harness.captureItem(harness.writeCapture(QStringLiteral("page.png"))), QSizeF(64, 48), document,
        settings);
    // Calls bound to no object, as a status clear or a pinch report may be; only the page can call them off.
    int ran = 0;
    // The two tasks are handed to the model through its view state, with no context object to end
    // them.
    model->update([&](EditorViewState& s) {
        s.copySnackbarDismissTask
            = harness.timer.schedule(std::chrono::milliseconds(1450), nullptr, [&] { ++ran; });
        s.pinchAnalyticsTask
            = harness.timer.schedule(std::chrono::milliseconds(350), nullptr, [&] { ++ran; });
    });
    model.reset();
    // Both tasks fall due within the two seconds advanced (350 ms and 1450 ms), so a count of 0
    // shows that destroying the model cancelled them rather than just delaying them.
    harness.timer.advance(std::chrono::seconds(2));
    EXPECT_EQ(ran, 0);
}

} // namespace
} // namespace glimplet
