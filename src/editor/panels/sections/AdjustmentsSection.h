#pragma once

#include "editor/model/ImageBlurStyle.h"
#include "editor/panels/InspectorSection.h"

namespace glimplet {

class EditorDocument;

// The blur controls' reads and writes. Each write reads the document's adjustments afresh and assigns them
// whole, one change per write.
ImageBlurStyle shownBlurStyle(const EditorDocument& document);
// Two writes: the style (also "Uniform", which is then stored), then the blur raised to at least 12.
void setBlurStyle(EditorDocument& document, ImageBlurStyle style);
void resetAdjustments(EditorDocument& document);

// "Image adjustments": tone, blur with its style, focus and angle, and vignette of the screenshot.
class AdjustmentsSection final : public InspectorSection {
    Q_OBJECT
public:
    explicit AdjustmentsSection(EditorDocument& document, QWidget* parent = nullptr);
};

} // namespace glimplet
