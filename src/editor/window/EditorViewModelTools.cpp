// The tool actions of the editor view model: placement mode, the shape picker, text, stickers, the
// adjustments, crop, loupe and blur tools, the backdrop settings, the redaction eye and Delete.
#include "analytics/UsageEvent.h"
#include "analytics/UsageRecorder.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditorViewModel.h"

#include <algorithm>

namespace glimplet {

namespace {

void record(UsageRecorder& analytics, UsageFeature feature)
{
    analytics.record(UsageEvent::feature(feature));
}

} // namespace

// Opens the sidebar for the tool and closes the shape picker, sticker tray and redaction
// inspector. It forgets the last placed element and any text being edited, then clears the
// document selection so the tool, not an element, drives the sidebar.
void EditorViewModel::selectPlacementTool(const CanvasPlacementTool& tool)
{
    ArrowLayer arrowDefaults = m_state.arrowDefaults;
    if (tool.isArrow()) {
        record(m_services.analytics, UsageFeature::arrow);
        // New arrows take the arrow style the user last chose.
        arrowDefaults = m_document.stylePreferences().applyToolStyle(arrowDefaults, EditorStyleTool::arrow);
    }
    update([&](EditorViewState& state) {
        state.arrowDefaults = arrowDefaults;
        state.showingShapes = false;
        state.showingStickers = false;
        state.showsRedactionInspector = false;
        state.editingRedactionCovers = false;
        state.inspectorOpen = true;
        state.placementTool = tool;
        state.lastPlacedSelection.reset();
        state.editingTextID.reset();
    });
    m_document.setSelection(EditorSelection::none());
}

// The tool and last placed selection are read before any update. The last placed element is
// selected again only if a tool was active, and this happens while the tool is still set; only
// then are the tool and the remembered selection cleared.
void EditorViewModel::endPlacement()
{
    const bool placing = m_state.placementTool.has_value();
    const EditorSelection placed = m_state.lastPlacedSelection.value_or(EditorSelection::none());
    update([](EditorViewState& state) {
        state.showingShapes = false;
        state.showingStickers = false;
    });
    if (placing)
        m_document.setSelection(placed);
    update([](EditorViewState& state) {
        state.placementTool.reset();
        state.lastPlacedSelection.reset();
    });
}

// Opens the sidebar on the regular inspector rather than the redaction one; what it shows follows
// the document selection.
void EditorViewModel::openInspector()
{
    update([](EditorViewState& state) {
        state.showsRedactionInspector = false;
        state.editingRedactionCovers = false;
        state.inspectorOpen = true;
    });
}

void EditorViewModel::toggleArrowTool()
{
    // A second press of the arrow key leaves placement; any other state, including another tool,
    // switches to the arrow.
    if (m_state.placementTool && m_state.placementTool->isArrow())
        endPlacement();
    else
        selectPlacementTool(CanvasPlacementTool::arrow());
}

void EditorViewModel::toggleShapePicker()
{
    update([](EditorViewState& state) { state.showingShapes = !state.showingShapes; });
}

void EditorViewModel::closeShapePicker()
{
    if (m_state.showingShapes)
        update([](EditorViewState& state) { state.showingShapes = false; });
}

void EditorViewModel::addShapeOfKind(ShapeKind kind)
{
    record(m_services.analytics, UsageFeature::shape);
    // Placement ends first, so its restored selection is applied before the new shape is added at
    // the point (0.5, 0.5).
    endPlacement();
    m_document.addShape(kind, std::nullopt, QPointF(0.5, 0.5));
    openInspector();
}

void EditorViewModel::addText()
{
    record(m_services.analytics, UsageFeature::text);
    // The anchor is read before endPlacement, which does not clear it; the new text becomes the
    // one being edited.
    const QPointF anchor = m_state.lastPlacementAnchor;
    endPlacement();
    const QUuid id = m_document.addText(anchor);
    update([id](EditorViewState& state) { state.editingTextID = id; });
    openInspector();
}

void EditorViewModel::toggleStickerPanel()
{
    // Closing the tray also closes the sidebar; opening reuses the last chosen tab.
    if (m_state.showingStickers) {
        resetInteraction();
        update([](EditorViewState& state) { state.inspectorOpen = false; });
        return;
    }
    openStickerPanel(m_state.stickerTab);
}

void EditorViewModel::toggleInspectorSelection(const EditorSelection& target)
{
    // For example, with crop shown, pressing crop again deselects and closes. Pressing Adjustments
    // while the blur tool is on over the image stays open and only switches off the blur tool.
    const bool shown = m_state.inspectorOpen && !m_state.showsRedactionInspector && !m_state.showingStickers
        && m_document.selection() == target;
    // A second press closes, except that "Adjustments" over the blur tool switches to the plain
    // adjustments.
    if (shown && !(target == EditorSelection::image() && m_state.blurToolSelected)) {
        update([](EditorViewState& state) { state.blurToolSelected = false; });
        endPlacement();
        m_document.setSelection(EditorSelection::none());
        update([](EditorViewState& state) { state.inspectorOpen = false; });
        return;
    }
    update([](EditorViewState& state) { state.blurToolSelected = false; });
    record(m_services.analytics,
        target == EditorSelection::crop() ? UsageFeature::crop : UsageFeature::adjustments);
    endPlacement();
    m_document.setSelection(target);
    openInspector();
}

void EditorViewModel::toggleLoupe()
{
    // The selection is read before endPlacement, which may select a placed element. A selected
    // loupe is only deselected and is kept; otherwise a loupe is added.
    const EditorSelection selection = m_document.selection();
    endPlacement();
    if (selection.kind() == EditorSelection::Kind::loupe) {
        m_document.setSelection(EditorSelection::none());
        return;
    }
    record(m_services.analytics, UsageFeature::loupe);
    m_document.addLoupe();
}

void EditorViewModel::selectBlurTool()
{
    record(m_services.analytics, UsageFeature::blur);
    endPlacement();
    update([](EditorViewState& state) { state.blurToolSelected = true; });
    openInspector();
    // Switches to radial blur with a strength of at least 12. For example, 5 becomes 12, and 20
    // stays 20.
    ImageAdjustments adjustments = m_document.imageAdjustments();
    adjustments.blurStyle = ImageBlurStyle::radial;
    adjustments.blur = std::max(12.0, adjustments.blur);
    m_document.setImageAdjustments(adjustments);
    m_document.setSelection(EditorSelection::image());
}

bool EditorViewModel::isShowingBackgroundInspector() const
{
    // The backdrop settings show when the sidebar is open on the regular inspector with nothing
    // selected, no tool and no sticker tray.
    return m_state.inspectorOpen && !m_state.showsRedactionInspector && m_document.selection().isNone()
        && !m_state.placementTool && !m_state.showingStickers;
}

void EditorViewModel::toggleBackgroundInspector()
{
    // Read before resetInteraction, which may change the state it tests.
    const bool showing = isShowingBackgroundInspector();
    resetInteraction();
    if (showing)
        update([](EditorViewState& state) { state.inspectorOpen = false; });
    else
        openInspector(); // with nothing selected the sidebar shows the backdrop settings
}

void EditorViewModel::handleRedactionEyeToggle()
{
    toggleRedactedPreview();
    // After switching to the redacted view, opens the redaction controls unless they are already
    // the open sidebar; switching back closes nothing.
    if (m_document.redaction().showingRedacted && !(m_state.showsRedactionInspector && m_state.inspectorOpen))
        openRedactionControls();
}

void EditorViewModel::openRedactionControls()
{
    resetInteraction();
    update([](EditorViewState& state) {
        state.showsRedactionInspector = true;
        state.inspectorOpen = true;
    });
}

bool EditorViewModel::canDeleteSelection() const
{
    switch (m_document.selection().kind()) {
    case EditorSelection::Kind::additionalPuppet:
    case EditorSelection::Kind::arrow:
    case EditorSelection::Kind::text:
    case EditorSelection::Kind::shape:
    case EditorSelection::Kind::loupe:
    case EditorSelection::Kind::sticker:
        return true;
    case EditorSelection::Kind::image:
        return m_document.imageAdjustments().blur > 0; // deleting removes the blur
    case EditorSelection::Kind::puppet:
        // The main puppet can be deleted only while it is visible.
        return m_document.puppetVisible();
    case EditorSelection::Kind::none:
    case EditorSelection::Kind::crop:
        return false;
    }
    // Reached only for a value outside the listed kinds.
    return false;
}

bool EditorViewModel::deleteSelection()
{
    // Refused while covers or a text are being edited, since Delete then belongs to that editor.
    if (m_state.editingRedactionCovers || m_state.editingTextID || !canDeleteSelection())
        return false;
    // Ending placement later must not bring back a selection that no longer exists.
    if (m_state.lastPlacedSelection == m_document.selection())
        update([](EditorViewState& state) { state.lastPlacedSelection.reset(); });
    m_document.deleteSelection();
    return true;
}

// Returns a copy of the selected shape, or nothing when the selection is not a shape or its id is
// no longer among the shapes.
std::optional<ShapeLayer> EditorViewModel::selectedShapeLayer() const
{
    const EditorSelection selection = m_document.selection();
    if (selection.kind() != EditorSelection::Kind::shape)
        return std::nullopt;
    const QList<ShapeLayer> shapes = m_document.shapes();
    const auto found = std::ranges::find(shapes, *selection.id(), &ShapeLayer::id);
    if (found == shapes.end())
        return std::nullopt;
    return *found;
}

} // namespace glimplet
