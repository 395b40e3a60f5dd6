#pragma once

#include "core/Binding.h"
#include "editor/model/LoupeLayer.h"
#include "editor/panels/InspectorSection.h"

namespace glimplet {

class EditorDocument;

// "Loupe": the selected loupe's magnification and size, then "Remove" and "Done" (also Return), both of
// which leave nothing selected.
class LoupeSection final : public InspectorSection {
    Q_OBJECT
public:
    LoupeSection(EditorDocument& document, Binding<LoupeLayer> loupe, QWidget* parent = nullptr);
};

} // namespace glimplet
