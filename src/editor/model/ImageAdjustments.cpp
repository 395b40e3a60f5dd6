/*
 * Converts image adjustments to and from their JSON object. The six numeric settings are always
 * written and are required when read. The four blur placement fields are written only when set and
 * may be absent when read, so their absence survives a round trip and keeps meaning the default
 * the header names.
 */
#include "editor/model/ImageAdjustments.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

QJsonObject ImageAdjustments::toJson() const
{
    QJsonObject object {
        { QStringLiteral("brightness"), Json::number(brightness) },
        { QStringLiteral("contrast"), Json::number(contrast) },
        { QStringLiteral("saturation"), Json::number(saturation) },
        { QStringLiteral("warmth"), Json::number(warmth) },
        { QStringLiteral("blur"), Json::number(blur) },
        { QStringLiteral("vignette"), Json::number(vignette) },
    };
    // Optional blur fields are left out rather than written as null, so a decoded object sees them
    // as absent again.
    if (blurStyle)
        object.insert(QStringLiteral("blurStyle"), toRaw(*blurStyle));
    if (blurCenter)
        object.insert(QStringLiteral("blurCenter"), ProjectJson::point(*blurCenter));
    if (blurFocus)
        object.insert(QStringLiteral("blurFocus"), Json::number(*blurFocus));
    if (blurAngle)
        object.insert(QStringLiteral("blurAngle"), Json::number(*blurAngle));
    return object;
}

JsonResult<ImageAdjustments> ImageAdjustments::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    ImageAdjustments adjustments;
    FieldDecoder fields;
    // Each read passes one field's outcome and its target to the decoder. The required numbers use
    // number, and the blur placement fields use optional readers. A missing required key makes
    // result give a failure instead of the record. The key order differs from toJson, which does
    // not matter because JSON object keys carry no order.
    fields.read(in.number(QStringLiteral("brightness")), adjustments.brightness)
        .read(in.number(QStringLiteral("contrast")), adjustments.contrast)
        .read(in.number(QStringLiteral("saturation")), adjustments.saturation)
        .read(in.number(QStringLiteral("warmth")), adjustments.warmth)
        .read(in.number(QStringLiteral("blur")), adjustments.blur)
        .read(readOptionalRawEnum<ImageBlurStyle>(in, QStringLiteral("blurStyle")), adjustments.blurStyle)
        .read(ProjectJson::readOptionalPoint(in, QStringLiteral("blurCenter")), adjustments.blurCenter)
        .read(in.optionalNumber(QStringLiteral("blurFocus")), adjustments.blurFocus)
        .read(in.optionalNumber(QStringLiteral("blurAngle")), adjustments.blurAngle)
        .read(in.number(QStringLiteral("vignette")), adjustments.vignette);
    return fields.result(std::move(adjustments));
}

} // namespace glimplet
