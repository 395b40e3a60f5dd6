/*
 * Converts an editor project snapshot to and from a JSON object. toJson writes the fields every
 * snapshot has, then adds each optional field only when it holds a value, so an absent optional
 * leaves no key behind rather than a null. fromJson reads every field through one FieldDecoder
 * chain, pairing each reader with the member it fills, and hands the filled snapshot to the
 * decoder's result. Both directions must use the same key names.
 */
#include "editor/model/EditorProjectSnapshot.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

namespace {

// Adds the record's own JSON under key only when the optional holds one; an empty optional leaves
// the key out entirely.
template <typename T>
void putOptionalRecord(QJsonObject& object, const QString& key, const std::optional<T>& value)
{
    if (value)
        object.insert(key, value->toJson());
}

// List counterpart of putOptionalRecord: an absent list adds no key, while a present but empty
// list still gets its key, so the two cases stay apart in the file.
template <typename T>
void putOptionalList(QJsonObject& object, const QString& key, const std::optional<QList<T>>& value)
{
    if (value)
        object.insert(key, ProjectJson::list(*value));
}

} // namespace

QJsonObject EditorProjectSnapshot::toJson() const
{
    // The fields every snapshot has. gradientAngle, padding and cornerRadius go through
    // Json::number, and the points and crop rectangle go through ProjectJson helpers rather than
    // being stored as raw Qt values.
    QJsonObject object {
        { QStringLiteral("version"), version },
        { QStringLiteral("background"), toRaw(background) },
        { QStringLiteral("backgroundMode"), toRaw(backgroundMode) },
        { QStringLiteral("gradientKind"), toRaw(gradientKind) },
        { QStringLiteral("backgroundStartColor"), backgroundStartColor.toJson() },
        { QStringLiteral("backgroundEndColor"), backgroundEndColor.toJson() },
        { QStringLiteral("gradientAngle"), Json::number(gradientAngle) },
        { QStringLiteral("padding"), Json::number(padding) },
        { QStringLiteral("cornerRadius"), Json::number(cornerRadius) },
        { QStringLiteral("emotion"), toRaw(emotion) },
        { QStringLiteral("facing"), toRaw(facing) },
        { QStringLiteral("puppetVisible"), puppetVisible },
        { QStringLiteral("showRig"), showRig },
        { QStringLiteral("bodyPoint"), ProjectJson::point(bodyPoint) },
        { QStringLiteral("leftHandPoint"), ProjectJson::point(leftHandPoint) },
        { QStringLiteral("leftControlPoint"), ProjectJson::point(leftControlPoint) },
        { QStringLiteral("rightHandPoint"), ProjectJson::point(rightHandPoint) },
        { QStringLiteral("rightControlPoint"), ProjectJson::point(rightControlPoint) },
        { QStringLiteral("cropRect"), ProjectJson::rect(cropRect) },
        { QStringLiteral("arrows"), ProjectJson::list(arrows) },
        { QStringLiteral("textLayers"), ProjectJson::list(textLayers) },
    };
    // Optional fields follow, each written only when set. backgroundImageData becomes text through
    // ProjectJson::bytes, and fromJson reads that key back with optionalBase64.
    putOptionalList(object, QStringLiteral("backgroundGradientStops"), backgroundGradientStops);
    if (backgroundImageData)
        object.insert(QStringLiteral("backgroundImageData"), ProjectJson::bytes(*backgroundImageData));
    if (backgroundImageAssetName)
        object.insert(QStringLiteral("backgroundImageAssetName"), *backgroundImageAssetName);
    if (backgroundImageName)
        object.insert(QStringLiteral("backgroundImageName"), *backgroundImageName);
    // The test is on presence, not value, so a blur of zero is still written; only an absent blur
    // is skipped.
    if (backgroundBlur)
        object.insert(QStringLiteral("backgroundBlur"), Json::number(*backgroundBlur));
    putOptionalRecord(object, QStringLiteral("shadow"), shadow);
    putOptionalRecord(object, QStringLiteral("mascotStyle"), mascotStyle);
    putOptionalList(object, QStringLiteral("shapes"), shapes);
    putOptionalList(object, QStringLiteral("loupes"), loupes);
    putOptionalList(object, QStringLiteral("stickers"), stickers);
    putOptionalList(object, QStringLiteral("additionalPuppets"), additionalPuppets);
    putOptionalRecord(object, QStringLiteral("imageAdjustments"), imageAdjustments);
    putOptionalRecord(object, QStringLiteral("redaction"), redaction);
    return object;
}

// path goes to the JsonReader together with the object and is empty by default.
JsonResult<EditorProjectSnapshot> EditorProjectSnapshot::fromJson(
    const QJsonObject& object, const QString& path)
{
    using namespace ProjectJson;
    const JsonReader in(object, path);
    // The snapshot starts from its defaults, for example version 3, a crop rectangle of 0,0,1,1
    // and empty arrow and text lists, before the chain fills it.
    EditorProjectSnapshot s;
    FieldDecoder fields;
    // Required fields use in.integer, number, boolean or the non-optional readers, and optional
    // ones use the optional readers. This mirrors which keys toJson always writes and which it
    // writes only when present.
    fields.read(in.integer(QStringLiteral("version")), s.version)
        .read(readRawEnum<CanvasBackground>(in, QStringLiteral("background")), s.background)
        .read(readRawEnum<BackgroundMode>(in, QStringLiteral("backgroundMode")), s.backgroundMode)
        .read(readRawEnum<GradientKind>(in, QStringLiteral("gradientKind")), s.gradientKind)
        .read(readRecord<LayerColor>(in, QStringLiteral("backgroundStartColor")), s.backgroundStartColor)
        .read(readRecord<LayerColor>(in, QStringLiteral("backgroundEndColor")), s.backgroundEndColor)
        .read(readOptionalList<ColorStop>(in, QStringLiteral("backgroundGradientStops")),
            s.backgroundGradientStops)
        .read(in.number(QStringLiteral("gradientAngle")), s.gradientAngle)
        .read(in.optionalBase64(QStringLiteral("backgroundImageData")), s.backgroundImageData)
        .read(in.optionalString(QStringLiteral("backgroundImageAssetName")), s.backgroundImageAssetName)
        .read(in.optionalString(QStringLiteral("backgroundImageName")), s.backgroundImageName)
        .read(in.optionalNumber(QStringLiteral("backgroundBlur")), s.backgroundBlur)
        .read(in.number(QStringLiteral("padding")), s.padding)
        .read(in.number(QStringLiteral("cornerRadius")), s.cornerRadius)
        .read(readOptionalRecord<ScreenshotShadow>(in, QStringLiteral("shadow")), s.shadow)
        .read(readOptionalRecord<TuvoMascotStyle>(in, QStringLiteral("mascotStyle")), s.mascotStyle)
        .read(readRawEnum<PuppetEmotion>(in, QStringLiteral("emotion")), s.emotion)
        .read(readRawEnum<PuppetFacing>(in, QStringLiteral("facing")), s.facing)
        .read(in.boolean(QStringLiteral("puppetVisible")), s.puppetVisible)
        .read(in.boolean(QStringLiteral("showRig")), s.showRig)
        .read(readPoint(in, QStringLiteral("bodyPoint")), s.bodyPoint)
        .read(readPoint(in, QStringLiteral("leftHandPoint")), s.leftHandPoint)
        .read(readPoint(in, QStringLiteral("leftControlPoint")), s.leftControlPoint)
        .read(readPoint(in, QStringLiteral("rightHandPoint")), s.rightHandPoint)
        .read(readPoint(in, QStringLiteral("rightControlPoint")), s.rightControlPoint)
        .read(readRect(in, QStringLiteral("cropRect")), s.cropRect)
        .read(readList<ArrowLayer>(in, QStringLiteral("arrows")), s.arrows)
        .read(readList<TextLayer>(in, QStringLiteral("textLayers")), s.textLayers)
        .read(readOptionalList<ShapeLayer>(in, QStringLiteral("shapes")), s.shapes)
        .read(readOptionalList<LoupeLayer>(in, QStringLiteral("loupes")), s.loupes)
        .read(readOptionalList<StickerLayer>(in, QStringLiteral("stickers")), s.stickers)
        .read(readOptionalList<AdditionalPuppetLayer>(in, QStringLiteral("additionalPuppets")),
            s.additionalPuppets)
        .read(
            readOptionalRecord<ImageAdjustments>(in, QStringLiteral("imageAdjustments")), s.imageAdjustments)
        .read(readOptionalRecord<RedactionSettings>(in, QStringLiteral("redaction")), s.redaction);
    // The snapshot is moved into fields.result, which yields the JsonResult returned to the
    // caller.
    return fields.result(std::move(s));
}

} // namespace glimplet
