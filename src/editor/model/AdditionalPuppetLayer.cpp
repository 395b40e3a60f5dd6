/*
 * Gives an added figure its default look and converts it to and from JSON. toJson writes each
 * member under its own name, and fromJson reads the same keys back by chaining one FieldDecoder
 * read per member and hands the filled figure to fields.result.
 */
#include "editor/model/AdditionalPuppetLayer.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

TuvoMascotStyle AdditionalPuppetLayer::newFigureStyle()
{
    TuvoMascotStyle style;
    // The tuvo character in the pink outfit; other style fields keep TuvoMascotStyle's defaults.
    style.outfit = QStringLiteral("pink");
    style.character = QStringLiteral("tuvo");
    return style;
}

QJsonObject AdditionalPuppetLayer::toJson() const
{
    // Enums go out as their raw strings and points through ProjectJson, matching the readers
    // fromJson uses.
    return {
        { QStringLiteral("id"), ProjectJson::uuid(id) },
        { QStringLiteral("style"), style.toJson() },
        { QStringLiteral("emotion"), toRaw(emotion) },
        { QStringLiteral("facing"), toRaw(facing) },
        { QStringLiteral("showRig"), showRig },
        { QStringLiteral("bodyPoint"), ProjectJson::point(bodyPoint) },
        { QStringLiteral("leftHandPoint"), ProjectJson::point(leftHandPoint) },
        { QStringLiteral("leftControlPoint"), ProjectJson::point(leftControlPoint) },
        { QStringLiteral("rightHandPoint"), ProjectJson::point(rightHandPoint) },
        { QStringLiteral("rightControlPoint"), ProjectJson::point(rightControlPoint) },
    };
}

JsonResult<AdditionalPuppetLayer> AdditionalPuppetLayer::fromJson(
    const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    // Starts from a default figure, with its own new id, before the reads fill the members.
    AdditionalPuppetLayer figure;
    FieldDecoder fields;
    // Each key here must match the one toJson writes, or a saved figure will not read back.
    fields.read(in.uuid(QStringLiteral("id")), figure.id)
        .read(ProjectJson::readRecord<TuvoMascotStyle>(in, QStringLiteral("style")), figure.style)
        .read(readRawEnum<PuppetEmotion>(in, QStringLiteral("emotion")), figure.emotion)
        .read(readRawEnum<PuppetFacing>(in, QStringLiteral("facing")), figure.facing)
        .read(in.boolean(QStringLiteral("showRig")), figure.showRig)
        .read(ProjectJson::readPoint(in, QStringLiteral("bodyPoint")), figure.bodyPoint)
        .read(ProjectJson::readPoint(in, QStringLiteral("leftHandPoint")), figure.leftHandPoint)
        .read(ProjectJson::readPoint(in, QStringLiteral("leftControlPoint")), figure.leftControlPoint)
        .read(ProjectJson::readPoint(in, QStringLiteral("rightHandPoint")), figure.rightHandPoint)
        .read(ProjectJson::readPoint(in, QStringLiteral("rightControlPoint")), figure.rightControlPoint);
    return fields.result(std::move(figure));
}

} // namespace glimplet
