/*
 * Converts an arrow to and from JSON. toJson writes every member and adds the control point only
 * for a curve. fromJson reads the same keys through a FieldDecoder chain and passes the filled
 * arrow to fields.result.
 */
#include "editor/model/ArrowLayer.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

QJsonObject ArrowLayer::toJson() const
{
    QJsonObject object {
        { QStringLiteral("id"), ProjectJson::uuid(id) },
        { QStringLiteral("start"), ProjectJson::point(start) },
        { QStringLiteral("end"), ProjectJson::point(end) },
        { QStringLiteral("startStyle"), toRaw(startStyle) },
        { QStringLiteral("endStyle"), toRaw(endStyle) },
        { QStringLiteral("lineWidth"), Json::number(lineWidth) },
        { QStringLiteral("color"), color.toJson() },
    };
    // A straight arrow has no "control" key at all, and readOptionalPoint reads that back as an
    // absent control.
    if (control)
        object.insert(QStringLiteral("control"), ProjectJson::point(*control));
    return object;
}

JsonResult<ArrowLayer> ArrowLayer::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    ArrowLayer arrow;
    FieldDecoder fields;
    // The keys and reader kinds mirror toJson; changing one side alone breaks reading saved
    // arrows.
    fields.read(in.uuid(QStringLiteral("id")), arrow.id)
        .read(ProjectJson::readPoint(in, QStringLiteral("start")), arrow.start)
        .read(ProjectJson::readPoint(in, QStringLiteral("end")), arrow.end)
        .read(readRawEnum<LineEndStyle>(in, QStringLiteral("startStyle")), arrow.startStyle)
        .read(readRawEnum<LineEndStyle>(in, QStringLiteral("endStyle")), arrow.endStyle)
        .read(in.number(QStringLiteral("lineWidth")), arrow.lineWidth)
        .read(ProjectJson::readRecord<LayerColor>(in, QStringLiteral("color")), arrow.color)
        .read(ProjectJson::readOptionalPoint(in, QStringLiteral("control")), arrow.control);
    return fields.result(std::move(arrow));
}

} // namespace glimplet
