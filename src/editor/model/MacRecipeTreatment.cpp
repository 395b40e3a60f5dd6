/*
 * Captures a document's backdrop, frame, shadow and image adjustments as a treatment, and converts
 * it to and from JSON. The constructor reads only these appearance getters and never the
 * annotation layers, so a recipe carries a look but no content. Enumerations go through their raw
 * text. Colours, stops, the shadow and the adjustments use their own toJson and fromJson. The two
 * background image fields are optional on both sides.
 */
#include "editor/model/MacRecipeTreatment.h"

#include "editor/model/EditorDocument.h"
#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

// The background image bytes and name come along when the document has them, so a recipe can carry
// its own backdrop image.
MacRecipeTreatment::MacRecipeTreatment(const EditorDocument& document)
    : background(document.background())
    , backgroundMode(document.backgroundMode())
    , gradientKind(document.gradientKind())
    , backgroundStartColor(document.backgroundStartColor())
    , backgroundEndColor(document.backgroundEndColor())
    , backgroundGradientStops(document.backgroundGradientStops())
    , gradientAngle(document.gradientAngle())
    , backgroundImageData(document.backgroundImageData())
    , backgroundImageName(document.backgroundImageName())
    , backgroundBlur(document.backgroundBlur())
    , padding(document.padding())
    , cornerRadius(document.cornerRadius())
    , shadow(document.shadow())
    , imageAdjustments(document.imageAdjustments())
{ }

QJsonObject MacRecipeTreatment::toJson() const
{
    QJsonObject object {
        { QStringLiteral("background"), toRaw(background) },
        { QStringLiteral("backgroundMode"), toRaw(backgroundMode) },
        { QStringLiteral("gradientKind"), toRaw(gradientKind) },
        { QStringLiteral("backgroundStartColor"), backgroundStartColor.toJson() },
        { QStringLiteral("backgroundEndColor"), backgroundEndColor.toJson() },
        { QStringLiteral("backgroundGradientStops"), ProjectJson::list(backgroundGradientStops) },
        { QStringLiteral("gradientAngle"), Json::number(gradientAngle) },
        { QStringLiteral("backgroundBlur"), Json::number(backgroundBlur) },
        { QStringLiteral("padding"), Json::number(padding) },
        { QStringLiteral("cornerRadius"), Json::number(cornerRadius) },
        { QStringLiteral("shadow"), shadow.toJson() },
        { QStringLiteral("imageAdjustments"), imageAdjustments.toJson() },
    };
    // Image data and name are each written only when present, so a treatment may hold a name
    // without bytes or bytes without a name.
    if (backgroundImageData)
        object.insert(QStringLiteral("backgroundImageData"), ProjectJson::bytes(*backgroundImageData));
    if (backgroundImageName)
        object.insert(QStringLiteral("backgroundImageName"), *backgroundImageName);
    return object;
}

JsonResult<MacRecipeTreatment> MacRecipeTreatment::fromJson(const QJsonObject& object, const QString& path)
{
    using namespace ProjectJson;
    const JsonReader in(object, path);
    MacRecipeTreatment t;
    FieldDecoder fields;
    // An enum text that is not in the matching RawValues table, such as "Conic" for gradientKind,
    // is not accepted as any enumerator.
    fields.read(readRawEnum<CanvasBackground>(in, QStringLiteral("background")), t.background)
        .read(readRawEnum<BackgroundMode>(in, QStringLiteral("backgroundMode")), t.backgroundMode)
        .read(readRawEnum<GradientKind>(in, QStringLiteral("gradientKind")), t.gradientKind)
        .read(readRecord<LayerColor>(in, QStringLiteral("backgroundStartColor")), t.backgroundStartColor)
        .read(readRecord<LayerColor>(in, QStringLiteral("backgroundEndColor")), t.backgroundEndColor)
        .read(readList<ColorStop>(in, QStringLiteral("backgroundGradientStops")), t.backgroundGradientStops)
        .read(in.number(QStringLiteral("gradientAngle")), t.gradientAngle)
        .read(in.optionalBase64(QStringLiteral("backgroundImageData")), t.backgroundImageData)
        .read(in.optionalString(QStringLiteral("backgroundImageName")), t.backgroundImageName)
        .read(in.number(QStringLiteral("backgroundBlur")), t.backgroundBlur)
        .read(in.number(QStringLiteral("padding")), t.padding)
        .read(in.number(QStringLiteral("cornerRadius")), t.cornerRadius)
        .read(readRecord<ScreenshotShadow>(in, QStringLiteral("shadow")), t.shadow)
        .read(readRecord<ImageAdjustments>(in, QStringLiteral("imageAdjustments")), t.imageAdjustments);
    return fields.result(std::move(t));
}

} // namespace glimplet
