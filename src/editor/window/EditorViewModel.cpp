/*
 * The view model's core operations. Each view-state change goes through update, which emits
 * stateChanged once. The model follows the document's redaction and selection signals, comparing
 * each against a stored last-seen value so that its handlers run only on a real change. It also
 * gates sharing behind a redaction review, and turns state flags into alerts that are shown one at
 * a time. appear starts the text prefetch and the background tasks once, and destruction cancels
 * the two pending timers.
 */
#include "editor/window/EditorViewModel.h"

#include "analytics/UsageRecorder.h"
#include "editor/model/EditorDocument.h"
#include "editor/window/EditorBackgroundTasks.h"
#include "editor/window/EditorCharacterService.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dialogs/AlertPresenter.h"

namespace glimplet {

// The last-seen values are seeded from the document here, so a signal that only repeats the
// starting state runs no handler.
EditorViewModel::EditorViewModel(const EditorServices& services, CaptureItem item, QSizeF imageSize,
    EditorDocument& document, AppSettings& settings, std::function<void()> onExportAll, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_item(std::move(item))
    , m_imageSize(imageSize)
    , m_document(document)
    , m_settings(settings)
    , m_onExportAll(std::move(onExportAll))
    , m_lastShowingRedacted(document.redaction().showingRedacted)
    , m_lastRegions(document.redaction().regions)
    , m_lastSelection(document.selection())
{
    // The tasks object is built from the start but does nothing until appear calls start.
    m_tasks = std::make_unique<EditorBackgroundTasks>(*this);
    // Both connections use this model as their context object, so Qt drops them when the model is
    // destroyed.
    connect(&document, &EditorDocument::redactionChanged, this, &EditorViewModel::documentRedactionChanged);
    connect(&document, &EditorDocument::selectionChanged, this, &EditorViewModel::documentSelectionChanged);
}

EditorViewModel::~EditorViewModel()
{
    cancelPendingTasks();
}

void EditorViewModel::cancelPendingTasks()
{
    // A timer call outlives every copy of its handle; these two would reach a page that is gone.
    m_state.pinchAnalyticsTask.cancel();
    m_state.copySnackbarDismissTask.cancel();
}

void EditorViewModel::update(const std::function<void(EditorViewState&)>& change)
{
    // The lambda mutates in place and the signal follows unconditionally, so even a change that
    // alters nothing emits once.
    change(m_state);
    Q_EMIT stateChanged();
}

void EditorViewModel::appear()
{
    // A second appear, for example after the page is shown again, must not start the prefetch and
    // tasks twice.
    if (m_appeared)
        return;
    m_appeared = true;
    prefetchRecognizedText();
    m_tasks->start();
}

void EditorViewModel::closeControls()
{
    // resetInteraction emits on its own, so closeControls emits stateChanged twice, with the
    // inspector still open after the first.
    resetInteraction();
    update([](EditorViewState& state) { state.inspectorOpen = false; });
}

void EditorViewModel::resetInteraction()
{
    update([](EditorViewState& state) {
        state.placementTool.reset();
        state.lastPlacedSelection.reset();
        state.editingTextID.reset();
        state.showingShapes = false;
        state.showingStickers = false;
        state.showingRecipes = false;
        state.showingScanActions = false;
        state.showingCopyActions = false;
        state.editingRedactionCovers = false;
    });
    // Clearing the selection fires documentSelectionChanged, but handleSelectionChange ignores an
    // empty selection, so the inspector is not reopened.
    m_document.setSelection(EditorSelection::none());
    Q_EMIT keyboardFocusReleaseRequested();
}

void EditorViewModel::documentRedactionChanged()
{
    const RedactionSettings redaction = m_document.redaction();
    // The document announces every assignment; the handlers care only about values that changed.
    if (redaction.showingRedacted != m_lastShowingRedacted) {
        // The stored value is updated before the handler runs, so any document write the handler
        // makes compares as unchanged.
        m_lastShowingRedacted = redaction.showingRedacted;
        handleRedactedViewChange(redaction.showingRedacted);
    }
    if (redaction.regions != m_lastRegions) {
        // This must precede the call below: invalidateRedactionReview writes the redaction back,
        // re-entering this method, and the regions then match and stop the loop.
        m_lastRegions = redaction.regions;
        invalidateRedactionReview();
    }
}

void EditorViewModel::documentSelectionChanged()
{
    const EditorSelection selection = m_document.selection();
    if (selection == m_lastSelection)
        return;
    m_lastSelection = selection;
    handleSelectionChange(selection);
}

void EditorViewModel::handleRedactedViewChange(bool showingRedacted)
{
    update([](EditorViewState& state) {
        state.editingRedactionCovers = false;
        state.textSelectionSource.reset();
        state.showingScanActions = false;
    });
    if (showingRedacted)
        m_services.analytics.record(UsageEvent::feature(UsageFeature::redacted));
}

void EditorViewModel::handleSelectionChange(const EditorSelection& selection)
{
    // Cover editing owns clicks on the canvas, so a selection made then does not switch the
    // sidebar to the inspector.
    if (selection.isNone() || m_state.editingRedactionCovers)
        return;
    update([](EditorViewState& state) {
        state.showsRedactionInspector = false;
        state.inspectorOpen = true;
    });
}

void EditorViewModel::invalidateRedactionReview()
{
    // The settings are copied, changed and written back as a whole, which fires redactionChanged
    // again with unchanged regions.
    RedactionSettings redaction = m_document.redaction();
    redaction.reviewed = false;
    m_document.setRedaction(redaction);
}

void EditorViewModel::insertCharacterImage(const QByteArray& imageData, const QString& name)
{
    // The text stays empty, so only the image data identifies the sticker.
    addSticker({ .name = QStringLiteral("My character · ") + name, .text = {}, .imageData = imageData });
}

void EditorViewModel::addSticker(const MacStickerDraft& draft)
{
    StickerLayer sticker;
    // A fresh id on every call, so adding the same draft twice gives two separate layers.
    sticker.id = QUuid::createUuid();
    sticker.name = draft.name;
    sticker.text = draft.text;
    sticker.imageData = draft.imageData;
    m_document.placeSticker(sticker);
}

void EditorViewModel::closeStickerPanel()
{
    update([](EditorViewState& state) { state.showingStickers = false; });
}

void EditorViewModel::setStickerTab(MacStickerTab tab)
{
    update([tab](EditorViewState& state) { state.stickerTab = tab; });
}

void EditorViewModel::confirmCharacterDeletion()
{
    // The id is copied out first because the update below clears characterPendingDeletion and the
    // delete call still needs it.
    const std::optional<QString> id = m_state.characterPendingDeletion;
    if (!id)
        return;
    update([&](EditorViewState& state) {
        state.characterPendingDeletion.reset();
        // The sidebar falls back to the characters browser before the model has finished.
        if (state.selectedSavedCharacterID == id) {
            state.selectedSavedCharacterID.reset();
            state.characterBrowserOpen = true;
        }
    });
    // The model reports its own failures; the editor does not wait for the outcome.
    m_services.characters.deleteCharacter(*id);
}

std::optional<ScreenshotRedactionMask> EditorViewModel::computeRedactionMask() const
{
    const RedactionSettings redaction = m_document.redaction();
    if (!m_state.sourceRaster || !redaction.showingRedacted || !redaction.scanned)
        return std::nullopt;
    return redaction.makeMask();
}

std::optional<ScreenshotEditorRaster> EditorViewModel::previewRaster() const
{
    if (!m_document.redaction().showingRedacted)
        return m_state.sourceRaster;
    // A preview is reused only if its mask equals the current one. After a cover is moved the
    // masks differ and nothing is returned until a new preview exists.
    if (m_state.redactedPreview && computeRedactionMask() == m_state.redactedPreview->mask)
        return m_state.redactedPreview->raster;
    return std::nullopt;
}

void EditorViewModel::startRedactionScan()
{
    m_tasks->startRedactionScan();
}

void EditorViewModel::confirmRedactions()
{
    update([](EditorViewState& state) {
        state.editingRedactionCovers = false;
        state.showingRedactionReviewNotice = false;
    });
    // The state update comes first. The document write then fires redactionChanged, but with the
    // regions unchanged the review is not invalidated again.
    RedactionSettings redaction = m_document.redaction();
    redaction.reviewed = true;
    m_document.setRedaction(redaction);
    m_services.analytics.record(UsageEvent::feature(UsageFeature::confirmed));
}

bool EditorViewModel::checkRedactionsReviewed()
{
    const RedactionSettings redaction = m_document.redaction();
    // For example, reviewed but with a scan running (redactionBusy) is refused, because the covers
    // may still change.
    if (!redaction.showingRedacted || (redaction.reviewed && !m_state.redactionBusy))
        return true;
    // Setting showingRedactionReviewNotice also makes pendingAlert return reviewRedactions, so the
    // refusal is followed by the review alert.
    resetInteraction();
    update([](EditorViewState& state) {
        state.showsRedactionInspector = true;
        state.inspectorOpen = true;
        state.showingRedactionReviewNotice = true;
    });
    return false;
}

void EditorViewModel::openStickerPanel(MacStickerTab tab, const std::optional<QString>& characterID)
{
    m_services.analytics.record(UsageEvent::feature(UsageFeature::stickers));
    // endPlacement may select the layer it last placed, and the next line clears that selection
    // again.
    endPlacement();
    m_document.setSelection(EditorSelection::none());
    update([&](EditorViewState& state) {
        if (tab == MacStickerTab::character) {
            state.selectedSavedCharacterID = characterID;
            // A character id opens that character, while no id opens the browser.
            state.characterBrowserOpen = !characterID;
        }
        state.stickerTab = tab;
        state.showingStickers = true;
    });
    openInspector();
}

std::optional<EditorAlertKind> EditorViewModel::pendingAlert() const
{
    // There is a fixed priority: a recognition error, then the review notice, then a pending
    // deletion. Only the first is shown, and the others wait for later calls.
    if (m_state.textRecognitionError)
        return EditorAlertKind::textRecognitionFailed;
    if (m_state.showingRedactionReviewNotice)
        return EditorAlertKind::reviewRedactions;
    if (m_state.characterPendingDeletion)
        return EditorAlertKind::deleteCharacter;
    return std::nullopt;
}

Alert EditorViewModel::makeAlert(EditorAlertKind kind) const
{
    switch (kind) {
    case EditorAlertKind::textRecognitionFailed:
        return Alert { QStringLiteral("Couldn’t read the text"),
            m_state.textRecognitionError.value_or(QStringLiteral("Please try another screenshot.")),
            { QStringLiteral("OK") }, Alert::Style::Warning, {} };
    case EditorAlertKind::reviewRedactions:
        return Alert { QStringLiteral("Review redactions before sharing"),
            QStringLiteral("Check the covers on the canvas, then click Confirm redactions in the sidebar."),
            { QStringLiteral("OK") }, Alert::Style::Informational, {} };
    case EditorAlertKind::deleteCharacter:
        // Cancel comes first so that Return does not delete.
        return Alert { QStringLiteral("Delete this character?"),
            QStringLiteral("This removes the saved character and its pose library from Glimplet."),
            { QStringLiteral("Cancel"), QStringLiteral("Delete") }, Alert::Style::Critical, {} };
    }
    // Reached only for a kind outside the enum, and gives an empty alert.
    return {};
}

void EditorViewModel::presentPendingAlert(QWidget* parent)
{
    // This flag blocks a second presentation while one alert is still running.
    if (m_presentingAlert)
        return;
    const std::optional<EditorAlertKind> kind = pendingAlert();
    if (!kind)
        return;
    m_presentingAlert = true;
    // The guard lets the model tell whether it was destroyed while run was showing the alert.
    QPointer<EditorViewModel> self(this);
    const AlertResponse response = m_services.alerts.run(makeAlert(*kind), parent);
    // The page may have gone while the alert was up.
    if (!self)
        return;
    // The flag is cleared only when the model survives, and before answerAlert, so an answer that
    // queues another alert can be presented next.
    m_presentingAlert = false;
    answerAlert(*kind, response);
}

void EditorViewModel::answerAlert(EditorAlertKind kind, const AlertResponse& response)
{
    switch (kind) {
    case EditorAlertKind::textRecognitionFailed:
        update([](EditorViewState& state) { state.textRecognitionError.reset(); });
        return;
    case EditorAlertKind::reviewRedactions:
        update([](EditorViewState& state) { state.showingRedactionReviewNotice = false; });
        return;
    case EditorAlertKind::deleteCharacter:
        // Button 1 is "Delete" because "Cancel" is button 0. Any other answer, including a
        // dismissal, only clears the pending deletion.
        if (response.button == 1)
            confirmCharacterDeletion();
        else
            update([](EditorViewState& state) { state.characterPendingDeletion.reset(); });
        return;
    }
}

std::optional<QRectF> EditorViewModel::storedShirtArea(
    const UserDefaults& defaults, const QString& placementKey)
{
    const std::optional<QVariant> stored = defaults.object(placementKey);
    // Only a list of exactly four numeric entries is accepted. For example, [1, 2, 3] fails on its
    // size, and [10, 20, "30", 40] fails at its third entry.
    if (!stored || stored->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList values = stored->toList();
    if (values.size() != 4)
        return std::nullopt;
    double numbers[4];
    for (int i = 0; i < 4; ++i) {
        const int type = values[i].typeId();
        if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int)
            return std::nullopt;
        // Int and LongLong entries are both widened to double, so stored integers such as 40
        // become 40.0.
        numbers[i] = values[i].toDouble();
    }
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}

} // namespace glimplet
