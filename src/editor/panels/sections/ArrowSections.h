#pragma once

#include "core/Binding.h"
#include "editor/model/ArrowLayer.h"
#include "editor/panels/InspectorSection.h"

namespace glimplet {

class EditorViewModel;

// The style new arrows take, kept in the view state. Every write is remembered as the arrow tool's style,
// whether or not the document remembers styles, and existing arrows stay as they are.
Binding<ArrowLayer> arrowDefaultsBinding(EditorViewModel& model);

// "Arrow style": the style of new arrows while the arrow tool waits with nothing selected.
class ArrowStyleSection final : public InspectorSection {
    Q_OBJECT
public:
    explicit ArrowStyleSection(EditorViewModel& model, QWidget* parent = nullptr);
};

// "Arrow": the selected arrow's style and its curve point.
class ArrowSection final : public InspectorSection {
    Q_OBJECT
public:
    ArrowSection(EditorViewModel& model, Binding<ArrowLayer> arrow, QWidget* parent = nullptr);
};

} // namespace glimplet
