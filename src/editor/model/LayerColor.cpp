/*
 * Converts between the stored colour record, Qt colours and JSON objects with four required
 * numeric components.
 */
#include "editor/model/LayerColor.h"

#include "platform/json/FieldDecoder.h"

namespace glimplet {

LayerColor LayerColor::fromColor(const QColor& color)
{
    // An invalid QColor has no components to read, so it maps to the struct's own default: opaque
    // black.
    if (!color.isValid())
        return { 0, 0, 0, 1 };
    // Extended components keep values a wide-gamut picker may give outside 0 … 1.
    const QColor rgb = color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
    return { rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF() };
}

QColor LayerColor::toColor() const
{
    // Components are passed as they are, including values outside 0 … 1 kept by fromColor.
    return QColor::fromRgbF(red, green, blue, alpha);
}

QJsonObject LayerColor::toJson() const
{
    return {
        { QStringLiteral("red"), Json::number(red) },
        { QStringLiteral("green"), Json::number(green) },
        { QStringLiteral("blue"), Json::number(blue) },
        { QStringLiteral("alpha"), Json::number(alpha) },
    };
}

JsonResult<LayerColor> LayerColor::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    LayerColor color;
    FieldDecoder fields;
    // All four components are required; alpha does not fall back to 1 when its key is missing.
    fields.read(in.number(QStringLiteral("red")), color.red)
        .read(in.number(QStringLiteral("green")), color.green)
        .read(in.number(QStringLiteral("blue")), color.blue)
        .read(in.number(QStringLiteral("alpha")), color.alpha);
    return fields.result(std::move(color));
}

} // namespace glimplet
