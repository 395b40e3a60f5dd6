/*
 * Builds the text style inspector and the mood colour rules behind its two colour wells. Each well
 * shows the layer's own colour when it is set. Otherwise it shows the colour its mood draws with,
 * looked up at read time, so changing the mood changes what an unset well shows. Picking a colour
 * stores it on the layer, and "Reset mood colors" unsets both colours so the mood's colours apply
 * again.
 */
#include "editor/panels/sections/TextSection.h"

#include "editor/panels/ColorBindings.h"
#include "editor/panels/kit/ColorWell.h"
#include "editor/panels/kit/RawSegments.h"
#include "editor/panels/kit/SliderRow.h"

namespace glimplet {

TextMoodColors textMoodColors(TextPreset mood)
{
    switch (mood) {
    case TextPreset::neutral:
        // Each pair is the text colour then the fill colour, following TextMoodColors' field
        // order.
        return { { 1, 1, 1, 1 }, { 0.04, 0.04, 0.05, 1 } };
    case TextPreset::warning:
        return { { 0.12, 0.10, 0.08, 0.84 }, { 1.0, 0.72, 0.12, 1 } };
    case TextPreset::happy:
        return { { 1, 1, 1, 1 }, { 0.12, 0.64, 0.38, 1 } };
    }
    // Reached only for a value outside the enum's cases; it yields default-built colours.
    return {};
}

void resetTextMoodColors(const Binding<TextLayer>& text)
{
    TextLayer layer = text.get();
    layer.foregroundColor.reset();
    text.set(layer);
    // Reading again between the two writes makes the second one start from the layer as the first
    // left it.
    layer = text.get();
    layer.backgroundColor.reset();
    text.set(layer);
}

namespace {

// A well over one of the note's optional colours, showing the current mood's colour while it is unset.
Binding<QColor> moodColorBinding(const Binding<TextLayer>& text, std::optional<LayerColor> TextLayer::*field,
    LayerColor TextMoodColors::*fallback)
{
    const Binding<std::optional<LayerColor>> color = text.member(field);
    return { [text, color, fallback] {
                // The fallback follows the mood as it is now, not as it was when the well was made.
                return optionalLayerColorBinding(color, textMoodColors(text.get().preset).*fallback).get();
            },
        [color](const QColor& picked) { optionalLayerColorBinding(color, {}).set(picked); } };
}

} // namespace

TextSection::TextSection(Binding<TextLayer> text, QWidget* parent)
    : InspectorSection(QStringLiteral("Text style"), parent)
{
    add(makeRawSegments(QStringLiteral("Mood"), text.member(&TextLayer::preset)));
    add(new SliderRow(
        QStringLiteral("Size"), false, QStringLiteral("px"), 12, 40, text.member(&TextLayer::fontSize)));
    add(new SliderRow(QStringLiteral("Background"), true, QStringLiteral("%"), 0.25, 1,
        text.member(&TextLayer::backgroundOpacity)));
    add(new SliderRow(
        QStringLiteral("Padding"), false, QStringLiteral("px"), 6, 24, text.member(&TextLayer::padding)));
    add(new SliderRow(QStringLiteral("Corners"), false, QStringLiteral("px"), 0, 24,
        text.member(&TextLayer::cornerRadius)));
    add(new ColorWell(QStringLiteral("Text color"), true,
        moodColorBinding(text, &TextLayer::foregroundColor, &TextMoodColors::text)));
    add(new ColorWell(QStringLiteral("Fill color"), true,
        moodColorBinding(text, &TextLayer::backgroundColor, &TextMoodColors::fill)));
    addButton(QStringLiteral("Reset mood colors"), false, [text] { resetTextMoodColors(text); });
}

} // namespace glimplet
