/*
 * Builds the inspector for a selected shape and the helpers that map a shape layer to and from
 * what its controls show. Each control is bound through a projection: a getter turns the layer
 * into the shown value, and a setter rewrites the layer. As a result, the opacity slider and the
 * colour well both work on the one fill opacity. A refresh callback shows either the blur rows or
 * the colour rows, chosen by the stored fill mode.
 */
#include "editor/panels/sections/ShapeSection.h"

#include "editor/panels/ColorBindings.h"
#include "editor/panels/kit/ColorWell.h"
#include "editor/panels/kit/RawSegments.h"
#include "editor/panels/kit/SliderRow.h"

#include <QLabel>
#include <algorithm>

namespace glimplet {

ShapeFill shownFillMode(const ShapeLayer& shape)
{
    return shape.fillMode.value_or(ShapeFill::color);
}

double shownBlurStrength(const ShapeLayer& shape)
{
    // An unset strength shows the default, and a stored value outside the slider's range shows at
    // the nearest bound; for example, 100 shows as 80.
    return std::clamp(shape.blurStrength.value_or(ShapeLayer::defaultBlurStrength), 2.0, 80.0);
}

double shownFillOpacity(const ShapeLayer& shape)
{
    // For example, a colour alpha of 0.5 with a layer opacity of 0.6 shows as 0.3, or 30 %.
    return shape.fillColor.alpha * shape.fillOpacity;
}

QColor shownFillColor(const ShapeLayer& shape)
{
    QColor color = shape.fillColor.toColor();
    color.setAlphaF(float(std::clamp(shownFillOpacity(shape), 0.0, 1.0)));
    return color;
}

ShapeLayer withFillOpacity(ShapeLayer shape, double opacity)
{
    // Setting the colour's alpha to 1 makes the shown product equal the value just written:
    // writing 0.4 after the example above shows 1 × 0.4.
    shape.fillColor.alpha = 1;
    shape.fillOpacity = opacity;
    return shape;
}

ShapeLayer withFillColor(ShapeLayer shape, const QColor& picked)
{
    const LayerColor color = LayerColor::fromColor(picked);
    // The picked alpha becomes the layer opacity and the stored colour stays opaque, so picking a
    // half-transparent red shows 50 % on the opacity slider.
    shape.fillColor = { color.red, color.green, color.blue, 1 };
    shape.fillOpacity = color.alpha;
    return shape;
}

ShapeSection::ShapeSection(Binding<ShapeLayer> shape, QWidget* parent)
    : InspectorSection(toRaw(shape.get().kind), parent)
{
    add(makeRawSegments<ShapeFill>(QStringLiteral("Fill"),
        shape.project<ShapeFill>(shownFillMode, [](ShapeLayer& s, ShapeFill mode) { s.fillMode = mode; })));

    QWidget* blurRows[] = {
        add(new SliderRow(QStringLiteral("Blur strength"), false, QStringLiteral("px"), 2, 80,
            shape.project<double>(
                shownBlurStrength, [](ShapeLayer& s, double strength) { s.blurStrength = strength; }))),
        addCaption(QStringLiteral("Blurs the screenshot and background inside this shape. Use Redaction for "
                                  "sensitive information.")),
    };
    QWidget* colorRows[] = {
        add(new SliderRow(QStringLiteral("Fill opacity"), true, QStringLiteral("%"), 0, 1,
            shape.project<double>(
                shownFillOpacity, [](ShapeLayer& s, double opacity) { s = withFillOpacity(s, opacity); }))),
        add(new ColorWell(QStringLiteral("Fill color"), true,
            shape.project<QColor>(
                shownFillColor, [](ShapeLayer& s, const QColor& picked) { s = withFillColor(s, picked); }))),
    };
    // A shape keeps its kind, so whether it has a border is settled when the section is made.
    if (shape.get().kind != ShapeKind::highlight) {
        add(new SliderRow(QStringLiteral("Border"), false, QStringLiteral("px"), 0, 16,
            shape.member(&ShapeLayer::lineWidth)));
        add(new ColorWell(
            QStringLiteral("Border color"), true, layerColorBinding(shape.member(&ShapeLayer::strokeColor))));
    }
    onRefresh([shape, blurRows, colorRows] {
        // The stored mode decides, so an unset one shows the colour rows.
        const bool blur = shape.get().fillMode == ShapeFill::blur;
        for (QWidget* row : blurRows)
            row->setVisible(blur);
        for (QWidget* row : colorRows)
            row->setVisible(!blur);
    });
    refresh();
}

} // namespace glimplet
