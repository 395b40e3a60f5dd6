/*
 * Writes a loupe as its id, centre, diameter and magnification, and reads it back requiring all
 * four keys.
 */
#include "editor/model/LoupeLayer.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

QJsonObject LoupeLayer::toJson() const
{
    return {
        { QStringLiteral("id"), ProjectJson::uuid(id) },
        { QStringLiteral("position"), ProjectJson::point(position) },
        { QStringLiteral("diameter"), Json::number(diameter) },
        { QStringLiteral("magnification"), Json::number(magnification) },
    };
}

JsonResult<LoupeLayer> LoupeLayer::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    LoupeLayer loupe;
    FieldDecoder fields;
    // The decoded id replaces the random one made by the default member initialiser, so a loupe
    // keeps its identity across save and load. A missing key fails rather than falling back to a
    // default.
    fields.read(in.uuid(QStringLiteral("id")), loupe.id)
        .read(ProjectJson::readPoint(in, QStringLiteral("position")), loupe.position)
        .read(in.number(QStringLiteral("diameter")), loupe.diameter)
        .read(in.number(QStringLiteral("magnification")), loupe.magnification);
    return fields.result(std::move(loupe));
}

} // namespace glimplet
