#pragma once

#include "core/Binding.h"
#include "editor/model/LayerColor.h"
#include "editor/model/TextLayer.h"
#include "editor/model/TextPreset.h"
#include "editor/panels/InspectorSection.h"

namespace glimplet {

// The colours a text layer's wells show while its own are unset: those its mood draws with.
struct TextMoodColors {
    LayerColor text;
    LayerColor fill;
};
TextMoodColors textMoodColors(TextPreset mood);

// Unsets both colours of the layer, in two writes (text, then fill), so that it draws in its mood's.
void resetTextMoodColors(const Binding<TextLayer>& text);

// "Text style": mood, size, background opacity, padding, corners and the two colours of the selected note.
class TextSection final : public InspectorSection {
    Q_OBJECT
public:
    explicit TextSection(Binding<TextLayer> text, QWidget* parent = nullptr);
};

} // namespace glimplet
