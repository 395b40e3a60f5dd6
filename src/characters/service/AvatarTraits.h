#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// The appearance vocabulary of the analysis service. Each decodes strictly from its raw values; nothing
// falls back to a default case. `short` and `long` are C++ keywords, hence `short_` and `long_`.
enum class AvatarHairStyle { bald, short_, curly, long_ };
enum class AvatarHairColor { black, brown, blonde, red, gray };
enum class AvatarFacialHair { none, beard, mustache, goatee };
enum class AvatarGlasses { none, clear, dark };
enum class AvatarAccessoryColor { yellow, black, white, blue, red };
enum class AvatarSkinTone { light, medium, tan, dark };
enum class AvatarOutfitStyle { tShirt, smart, patterned };

QString toRaw(AvatarHairStyle value);
QString toRaw(AvatarHairColor value);
QString toRaw(AvatarFacialHair value);
QString toRaw(AvatarGlasses value);
QString toRaw(AvatarAccessoryColor value);
QString toRaw(AvatarSkinTone value);
QString toRaw(AvatarOutfitStyle value);

template <> std::span<const AvatarHairStyle> allCases<AvatarHairStyle>();
template <> std::span<const AvatarHairColor> allCases<AvatarHairColor>();
template <> std::span<const AvatarFacialHair> allCases<AvatarFacialHair>();
template <> std::span<const AvatarGlasses> allCases<AvatarGlasses>();
template <> std::span<const AvatarAccessoryColor> allCases<AvatarAccessoryColor>();
template <> std::span<const AvatarSkinTone> allCases<AvatarSkinTone>();
template <> std::span<const AvatarOutfitStyle> allCases<AvatarOutfitStyle>();

template <> std::optional<AvatarHairStyle> fromRaw<AvatarHairStyle>(const QString& raw);
template <> std::optional<AvatarHairColor> fromRaw<AvatarHairColor>(const QString& raw);
template <> std::optional<AvatarFacialHair> fromRaw<AvatarFacialHair>(const QString& raw);
template <> std::optional<AvatarGlasses> fromRaw<AvatarGlasses>(const QString& raw);
template <> std::optional<AvatarAccessoryColor> fromRaw<AvatarAccessoryColor>(const QString& raw);
template <> std::optional<AvatarSkinTone> fromRaw<AvatarSkinTone>(const QString& raw);
template <> std::optional<AvatarOutfitStyle> fromRaw<AvatarOutfitStyle>(const QString& raw);

} // namespace glimplet
