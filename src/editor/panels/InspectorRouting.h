#pragma once

#include "editor/model/CanvasPlacementTool.h"
#include "editor/panels/InspectorRoute.h"

#include <optional>

namespace glimplet {

class EditorDocument;

// Which section the sidebar shows, decided afresh from the editor's state on every change; the first rule
// that holds wins: the redaction review while it is asked for, the style of new arrows while the arrow
// tool waits with nothing selected, the backdrop with nothing selected, and otherwise the inspector of the
// selection. Nothing when the selection names a layer that no longer exists.
std::optional<InspectorRoute> routeInspector(bool showsRedactionInspector,
    const std::optional<CanvasPlacementTool>& placementTool, const EditorDocument& document);

// The inspector of the document's selection alone, tried in the order arrow, text, shape, loupe, sticker,
// screenshot, crop, additional figure, main figure; a shape's section is titled by its kind.
std::optional<InspectorRoute> routeSelection(const EditorDocument& document);

} // namespace glimplet
