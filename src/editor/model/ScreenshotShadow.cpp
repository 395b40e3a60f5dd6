/*
 * Writes every shadow field to JSON and reads each one back as optional, so a stored shadow that
 * lacks keys keeps the struct's defaults for them. readOrKeep bridges the optional readers to
 * plain fields: it decodes into a temporary and assigns only when a value came back.
 */
#include "editor/model/ScreenshotShadow.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

const QList<ColorStop>& ScreenshotShadow::defaultGradientStops()
{
    // A function-local static, so the identifiers are made on the first call only and every
    // default shadow copies the same three stops, letting two fresh shadows compare equal.
    static const QList<ColorStop> stops {
        ColorStop { QUuid::createUuid(), { 0.4, 0.2, 1, 1 }, 0 },
        ColorStop { QUuid::createUuid(), { 1, 0.3, 0.5, 1 }, 0.5 },
        ColorStop { QUuid::createUuid(), { 0.2, 0.8, 1, 1 }, 1 },
    };
    return stops;
}

QJsonObject ScreenshotShadow::toJson() const
{
    // All keys are written, defaults included, and Json::number makes the encode fail on a
    // non-finite number.
    return {
        { QStringLiteral("isEnabled"), isEnabled },
        { QStringLiteral("style"), toRaw(style) },
        { QStringLiteral("color"), color.toJson() },
        { QStringLiteral("opacity"), Json::number(opacity) },
        { QStringLiteral("radius"), Json::number(radius) },
        { QStringLiteral("spread"), Json::number(spread) },
        { QStringLiteral("offsetX"), Json::number(offsetX) },
        { QStringLiteral("offsetY"), Json::number(offsetY) },
        { QStringLiteral("gradientStops"), ProjectJson::list(gradientStops) },
    };
}

namespace {

// Reads an optional member into a field that already holds its default; missing and null keep it.
template <typename T, typename Field>
void readOrKeep(FieldDecoder& fields, JsonResult<std::optional<T>>&& result, Field& field)
{
    std::optional<T> value;
    fields.read(std::move(result), value);
    if (value)
        field = std::move(*value);
}

} // namespace

JsonResult<ScreenshotShadow> ScreenshotShadow::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    ScreenshotShadow shadow;
    FieldDecoder fields;
    readOrKeep(fields, in.optionalBoolean(QStringLiteral("isEnabled")), shadow.isEnabled);
    readOrKeep(fields, readOptionalRawEnum<ShadowStyle>(in, QStringLiteral("style")), shadow.style);
    readOrKeep(
        fields, ProjectJson::readOptionalRecord<LayerColor>(in, QStringLiteral("color")), shadow.color);
    readOrKeep(fields, in.optionalNumber(QStringLiteral("opacity")), shadow.opacity);
    readOrKeep(fields, in.optionalNumber(QStringLiteral("radius")), shadow.radius);
    readOrKeep(fields, in.optionalNumber(QStringLiteral("spread")), shadow.spread);
    readOrKeep(fields, in.optionalNumber(QStringLiteral("offsetX")), shadow.offsetX);
    readOrKeep(fields, in.optionalNumber(QStringLiteral("offsetY")), shadow.offsetY);
    // A present empty list stays empty; only a missing or null list takes the default stops.
    readOrKeep(fields, ProjectJson::readOptionalList<ColorStop>(in, QStringLiteral("gradientStops")),
        shadow.gradientStops);
    // The decoder, fed by every readOrKeep call above, turns the shadow into the final result.
    return fields.result(std::move(shadow));
}

} // namespace glimplet
