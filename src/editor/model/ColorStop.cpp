/*
 * Converts one gradient colour stop to and from JSON under the keys id, color and location.
 * fromJson reads them through a FieldDecoder chain and hands the stop to fields.result.
 */
#include "editor/model/ColorStop.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

QJsonObject ColorStop::toJson() const
{
    return {
        { QStringLiteral("id"), ProjectJson::uuid(id) },
        { QStringLiteral("color"), color.toJson() },
        { QStringLiteral("location"), Json::number(location) },
    };
}

JsonResult<ColorStop> ColorStop::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    ColorStop stop;
    FieldDecoder fields;
    // The keys must match those toJson writes.
    fields.read(in.uuid(QStringLiteral("id")), stop.id)
        .read(ProjectJson::readRecord<LayerColor>(in, QStringLiteral("color")), stop.color)
        .read(in.number(QStringLiteral("location")), stop.location);
    return fields.result(std::move(stop));
}

} // namespace glimplet
