/*
 * Cropping holds only on the interactive canvas whose selection is the crop tool.
 */
#include "editor/canvas/core/CompositionInputs.h"

#include "editor/model/EditorDocument.h"

namespace glimplet {

bool CompositionInputs::cropping() const
{
    return interactive() && document.selection() == EditorSelection::crop();
}

} // namespace glimplet
