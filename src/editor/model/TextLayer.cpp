/*
 * Converts a text note to and from its JSON object. `toJson` always writes the id, text, position,
 * preset and the four numeric fields, and adds `fontFamily` and the two colours only when they are
 * set. `fromJson` reads the same keys through one FieldDecoder chain, so the two methods must list
 * the same key names.
 */
#include "editor/model/TextLayer.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

QJsonObject TextLayer::toJson() const
{
    QJsonObject object {
        { QStringLiteral("id"), ProjectJson::uuid(id) },
        { QStringLiteral("text"), text },
        { QStringLiteral("position"), ProjectJson::point(position) },
        { QStringLiteral("preset"), toRaw(preset) },
        { QStringLiteral("backgroundOpacity"), Json::number(backgroundOpacity) },
        { QStringLiteral("padding"), Json::number(padding) },
        { QStringLiteral("cornerRadius"), Json::number(cornerRadius) },
        { QStringLiteral("fontSize"), Json::number(fontSize) },
    };
    // An unset optional writes no key at all rather than a null, and the optional readers in
    // `fromJson` are given the same three keys.
    if (fontFamily)
        object.insert(QStringLiteral("fontFamily"), toRaw(*fontFamily));
    if (foregroundColor)
        object.insert(QStringLiteral("foregroundColor"), foregroundColor->toJson());
    if (backgroundColor)
        object.insert(QStringLiteral("backgroundColor"), backgroundColor->toJson());
    return object;
}

JsonResult<TextLayer> TextLayer::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    TextLayer layer;
    FieldDecoder fields;
    // Each read pairs a reader's result with the field it fills, under the same key names `toJson`
    // writes. Renaming a key in only one of the two methods breaks loading of saved notes.
    fields.read(in.uuid(QStringLiteral("id")), layer.id)
        .read(in.string(QStringLiteral("text")), layer.text)
        .read(ProjectJson::readPoint(in, QStringLiteral("position")), layer.position)
        .read(readRawEnum<TextPreset>(in, QStringLiteral("preset")), layer.preset)
        .read(in.number(QStringLiteral("backgroundOpacity")), layer.backgroundOpacity)
        .read(in.number(QStringLiteral("padding")), layer.padding)
        .read(in.number(QStringLiteral("cornerRadius")), layer.cornerRadius)
        .read(in.number(QStringLiteral("fontSize")), layer.fontSize)
        .read(readOptionalRawEnum<TextFontFamily>(in, QStringLiteral("fontFamily")), layer.fontFamily)
        .read(ProjectJson::readOptionalRecord<LayerColor>(in, QStringLiteral("foregroundColor")),
            layer.foregroundColor)
        .read(ProjectJson::readOptionalRecord<LayerColor>(in, QStringLiteral("backgroundColor")),
            layer.backgroundColor);
    // The decoder, not this function, decides whether the reads above yield the filled layer or an
    // error.
    return fields.result(std::move(layer));
}

} // namespace glimplet
