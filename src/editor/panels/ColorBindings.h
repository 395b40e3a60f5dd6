#pragma once

#include "core/Binding.h"
#include "editor/model/LayerColor.h"

#include <QColor>
#include <optional>

namespace glimplet {

// A colour well's binding over a stored colour: it shows the colour with its alpha as opacity and stores
// the picked colour whole (opaque black when it has no RGB form).
Binding<QColor> layerColorBinding(Binding<LayerColor> color);

// The same over a colour that may be unset: an unset colour shows `fallback`, which is never stored; any
// pick, even of the fallback itself, stores a colour.
Binding<QColor> optionalLayerColorBinding(Binding<std::optional<LayerColor>> color, LayerColor fallback);

} // namespace glimplet
