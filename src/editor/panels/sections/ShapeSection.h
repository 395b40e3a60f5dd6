#pragma once

#include "core/Binding.h"
#include "editor/model/ShapeLayer.h"
#include "editor/panels/InspectorSection.h"

#include <QColor>

namespace glimplet {

// What the shape inspector shows and writes. The fill's opacity is the colour's alpha times the layer's
// opacity; the inspector always shows that product and every write of it keeps the colour opaque and puts
// the whole opacity into `fillOpacity`.
ShapeFill shownFillMode(const ShapeLayer& shape);
// The blur strength, 28 while unset, shown within 2 … 80 (the stored value changes only when moved).
double shownBlurStrength(const ShapeLayer& shape);
double shownFillOpacity(const ShapeLayer& shape);
QColor shownFillColor(const ShapeLayer& shape);
ShapeLayer withFillOpacity(ShapeLayer shape, double opacity);
ShapeLayer withFillColor(ShapeLayer shape, const QColor& picked);

// The section of the selected shape, titled by its kind: the fill (colour or blur) and, except for a
// highlight, the border.
class ShapeSection final : public InspectorSection {
    Q_OBJECT
public:
    explicit ShapeSection(Binding<ShapeLayer> shape, QWidget* parent = nullptr);
};

} // namespace glimplet
