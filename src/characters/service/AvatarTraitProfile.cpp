/*
 * Writes and reads the trait profile as JSON. toJson emits all eight keys by their raw names, and
 * fromJson reads the same eight keys through one FieldDecoder, so any missing or unknown value
 * rejects the whole profile.
 */
#include "characters/service/AvatarTraitProfile.h"

#include "platform/json/FieldDecoder.h"

namespace glimplet {

QJsonObject AvatarTraitProfile::toJson() const
{
    // headphoneColor is written even when hasHeadphones is false, because fromJson requires it.
    return QJsonObject { { QStringLiteral("hairStyle"), toRaw(hairStyle) },
        { QStringLiteral("hairColor"), toRaw(hairColor) },
        { QStringLiteral("facialHair"), toRaw(facialHair) }, { QStringLiteral("glasses"), toRaw(glasses) },
        { QStringLiteral("hasHeadphones"), hasHeadphones },
        { QStringLiteral("headphoneColor"), toRaw(headphoneColor) },
        { QStringLiteral("skinTone"), toRaw(skinTone) },
        { QStringLiteral("outfitStyle"), toRaw(outfitStyle) } };
}

JsonResult<AvatarTraitProfile> AvatarTraitProfile::fromJson(const QJsonObject& object, const QString& path)
{
    // A non-empty path makes errors name keys inside the enclosing document, as
    // AvatarIdentityProfile does for "traits".
    const JsonReader reader(object, path);
    AvatarTraitProfile traits;
    FieldDecoder fields;
    // A raw value outside an enum's table, such as "tShirt" for outfitStyle, fails the read; there
    // is no default case.
    fields.read(readRawEnum<AvatarHairStyle>(reader, QStringLiteral("hairStyle")), traits.hairStyle)
        .read(readRawEnum<AvatarHairColor>(reader, QStringLiteral("hairColor")), traits.hairColor)
        .read(readRawEnum<AvatarFacialHair>(reader, QStringLiteral("facialHair")), traits.facialHair)
        .read(readRawEnum<AvatarGlasses>(reader, QStringLiteral("glasses")), traits.glasses)
        .read(reader.boolean(QStringLiteral("hasHeadphones")), traits.hasHeadphones)
        .read(readRawEnum<AvatarAccessoryColor>(reader, QStringLiteral("headphoneColor")),
            traits.headphoneColor)
        .read(readRawEnum<AvatarSkinTone>(reader, QStringLiteral("skinTone")), traits.skinTone)
        .read(readRawEnum<AvatarOutfitStyle>(reader, QStringLiteral("outfitStyle")), traits.outfitStyle);
    return fields.result(std::move(traits));
}

} // namespace glimplet
