/*
 * Builds the two arrow inspector sections on the shared ArrowStyleControls. One binds the view
 * state's defaults for new arrows; the other binds a selected arrow given by its caller and adds a
 * button that adds or removes its curve point.
 */
#include "editor/panels/sections/ArrowSections.h"

#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/panels/sections/ArrowStyleControls.h"
#include "editor/window/EditorViewModel.h"
#include "platform/icons/Icons.h"

#include <QPushButton>

namespace glimplet {

// Reads the defaults from the view state. A write first hands the old and new defaults to the
// style memory, then stores the new ones. Reversing the order would make both lists equal, so no
// changed key would be remembered.
Binding<ArrowLayer> arrowDefaultsBinding(EditorViewModel& model)
{
    return { [&model] { return model.state().arrowDefaults; },
        [&model](const ArrowLayer& value) {
            // Both have the same id, so the style memory stores exactly the style keys that changed.
            model.document().stylePreferences().rememberToolStyle(
                QList<ArrowLayer> { model.state().arrowDefaults }, QList<ArrowLayer> { value },
                EditorStyleTool::arrow);
            model.update([&](EditorViewState& state) { state.arrowDefaults = value; });
        } };
}

ArrowStyleSection::ArrowStyleSection(EditorViewModel& model, QWidget* parent)
    : InspectorSection(QStringLiteral("Arrow style"), parent)
{
    add(new ArrowStyleControls(arrowDefaultsBinding(model)));
    addCaption(QStringLiteral("Drag to draw. Bend your drag for a curve."));
}

ArrowSection::ArrowSection(EditorViewModel& model, Binding<ArrowLayer> arrow, QWidget* parent)
    : InspectorSection(QStringLiteral("Arrow"), parent)
{
    add(new ArrowStyleControls(arrow));
    // The arrow is read at click time, so the button toggles whichever arrow the binding then
    // points at, by its id.
    QPushButton* curve = addButton(QString(), true,
        [&document = model.document(), arrow] { document.toggleArrowCurve(arrow.get().id); });
    curve->setObjectName(QStringLiteral("curvePointButton"));
    curve->setIcon(Icons::icon(QStringLiteral("point.topleft.down.to.point.bottomright.curvepath")));
    // The label follows whether the arrow currently has a control point.
    onRefresh([curve, arrow] {
        curve->setText(
            arrow.get().control ? QStringLiteral("Remove curve point") : QStringLiteral("Add curve point"));
    });
    refresh();
}

} // namespace glimplet
