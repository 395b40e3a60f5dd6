#include "editor/window/EditorCommandRoutes.h"

#include "analytics/UsageEvent.h"
#include "analytics/UsageRecorder.h"
#include "editor/model/EditorDocument.h"
#include "editor/window/EditorViewModel.h"

namespace glimplet::EditorCommandRoutes {

void toggleRedactedPreview(EditorViewModel& model)
{
    model.update([](EditorViewState& state) {
        state.textSelectionSource.reset();
        state.showingScanActions = false;
    });
    RedactionSettings redaction = model.document().redaction();
    redaction.showingRedacted = !redaction.showingRedacted;
    model.document().setRedaction(redaction);
}

void toggleTextRecognitionMenu(EditorViewModel& model)
{
    const bool opening = !model.state().showingScanActions;
    if (opening)
        model.services().analytics.record(UsageEvent::feature(UsageFeature::ocr));
    model.update([opening](EditorViewState& state) { state.showingScanActions = opening; });
}

// Not wired yet: copying the recognised text belongs to the recognised-text popover, still to come.
void copyAllRecognizedText(EditorViewModel&) { }

void selectTextFreely(EditorViewModel& model)
{
    if (!model.checkRedactionsReviewed())
        return;
    // Not wired yet: the picture whose text is offered comes with the recognised-text popover.
}

// Not wired yet: the copy and save operations come with the copy controls.
void copyEditedImage(EditorViewModel&) { }
void chooseSaveLocation(EditorViewModel&) { }

} // namespace glimplet::EditorCommandRoutes
