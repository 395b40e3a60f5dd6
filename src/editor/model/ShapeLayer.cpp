/*
 * Serialises a shape layer: the required fields always, and fillMode and blurStrength only when
 * set, so a shape the user never switched to blur or tuned reads back with both still empty.
 */
#include "editor/model/ShapeLayer.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

QJsonObject ShapeLayer::toJson() const
{
    QJsonObject object {
        { QStringLiteral("id"), ProjectJson::uuid(id) },
        { QStringLiteral("kind"), toRaw(kind) },
        { QStringLiteral("position"), ProjectJson::point(position) },
        { QStringLiteral("size"), ProjectJson::size(size) },
        { QStringLiteral("fillColor"), fillColor.toJson() },
        { QStringLiteral("fillOpacity"), Json::number(fillOpacity) },
        { QStringLiteral("strokeColor"), strokeColor.toJson() },
        { QStringLiteral("lineWidth"), Json::number(lineWidth) },
    };
    // Left out rather than written as null, which keeps absence meaning a colour fill and, for the
    // strength, defaultBlurStrength.
    if (fillMode)
        object.insert(QStringLiteral("fillMode"), toRaw(*fillMode));
    if (blurStrength)
        object.insert(QStringLiteral("blurStrength"), Json::number(*blurStrength));
    return object;
}

JsonResult<ShapeLayer> ShapeLayer::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    ShapeLayer shape;
    FieldDecoder fields;
    // Keys are looked up by name, so reading in a different order from writing is harmless;
    // position and size use the two-number array forms and must be present.
    fields.read(in.uuid(QStringLiteral("id")), shape.id)
        .read(readRawEnum<ShapeKind>(in, QStringLiteral("kind")), shape.kind)
        .read(ProjectJson::readPoint(in, QStringLiteral("position")), shape.position)
        .read(ProjectJson::readSize(in, QStringLiteral("size")), shape.size)
        .read(ProjectJson::readRecord<LayerColor>(in, QStringLiteral("fillColor")), shape.fillColor)
        .read(in.number(QStringLiteral("fillOpacity")), shape.fillOpacity)
        .read(readOptionalRawEnum<ShapeFill>(in, QStringLiteral("fillMode")), shape.fillMode)
        .read(in.optionalNumber(QStringLiteral("blurStrength")), shape.blurStrength)
        .read(ProjectJson::readRecord<LayerColor>(in, QStringLiteral("strokeColor")), shape.strokeColor)
        .read(in.number(QStringLiteral("lineWidth")), shape.lineWidth);
    return fields.result(std::move(shape));
}

} // namespace glimplet
