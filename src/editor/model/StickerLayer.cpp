/*
 * Serialises a sticker layer with its id, name, text, position, size and rotation always present,
 * and the image bytes and source character id only when set; the bytes travel as padded Base64
 * text.
 */
#include "editor/model/StickerLayer.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

QJsonObject StickerLayer::toJson() const
{
    QJsonObject object {
        { QStringLiteral("id"), ProjectJson::uuid(id) },
        { QStringLiteral("name"), name },
        { QStringLiteral("text"), text },
        { QStringLiteral("position"), ProjectJson::point(position) },
        { QStringLiteral("size"), Json::number(size) },
        { QStringLiteral("rotation"), Json::number(rotation) },
    };
    // Omitted when unset and read back through optionalBase64, so an unset image round-trips as
    // unset.
    if (imageData)
        object.insert(QStringLiteral("imageData"), ProjectJson::bytes(*imageData));
    if (sourceCharacterID)
        object.insert(QStringLiteral("sourceCharacterID"), *sourceCharacterID);
    return object;
}

JsonResult<StickerLayer> StickerLayer::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    StickerLayer sticker;
    FieldDecoder fields;
    // size is one number here, unlike the [width, height] pair of a shape layer.
    fields.read(in.uuid(QStringLiteral("id")), sticker.id)
        .read(in.string(QStringLiteral("name")), sticker.name)
        .read(in.string(QStringLiteral("text")), sticker.text)
        .read(in.optionalBase64(QStringLiteral("imageData")), sticker.imageData)
        .read(in.optionalString(QStringLiteral("sourceCharacterID")), sticker.sourceCharacterID)
        .read(ProjectJson::readPoint(in, QStringLiteral("position")), sticker.position)
        .read(in.number(QStringLiteral("size")), sticker.size)
        .read(in.number(QStringLiteral("rotation")), sticker.rotation);
    return fields.result(std::move(sticker));
}

} // namespace glimplet
