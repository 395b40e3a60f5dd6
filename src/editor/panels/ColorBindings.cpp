/*
 * Adapts stored-colour bindings to QColor bindings for colour wells. The getters convert with
 * `toColor`, and the setters convert the picked colour with `LayerColor::fromColor`.
 */
#include "editor/panels/ColorBindings.h"

namespace glimplet {

Binding<QColor> layerColorBinding(Binding<LayerColor> color)
{
    return { [color] { return color.get().toColor(); },
        [color](const QColor& picked) { color.set(LayerColor::fromColor(picked)); } };
}

Binding<QColor> optionalLayerColorBinding(Binding<std::optional<LayerColor>> color, LayerColor fallback)
{
    return { [color, fallback] { return color.get().value_or(fallback).toColor(); },
        [color](const QColor& picked) { color.set(LayerColor::fromColor(picked)); } };
}

} // namespace glimplet
