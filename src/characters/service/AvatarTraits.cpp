/*
 * Gives each appearance enum its raw strings and the reverse lookup. Every enum has a case table
 * and a name table in the same order as its declaration, and toRaw indexes the name table by the
 * case's numeric value. These names must stay in step with the RawValues tables in the header.
 */
#include "characters/service/AvatarTraits.h"

#include "characters/service/AvatarRawNames.h"

namespace glimplet {

namespace {

// The order must match both kHairStyleNames and the enum.
constexpr AvatarHairStyle kHairStyles[]
    = { AvatarHairStyle::bald, AvatarHairStyle::short_, AvatarHairStyle::curly, AvatarHairStyle::long_ };
constexpr const char* kHairStyleNames[] = { "bald", "short", "curly", "long" };

// The order is black, brown, blonde, red, gray, the same as in the enum.
constexpr AvatarHairColor kHairColors[] = { AvatarHairColor::black, AvatarHairColor::brown,
    AvatarHairColor::blonde, AvatarHairColor::red, AvatarHairColor::gray };
constexpr const char* kHairColorNames[] = { "black", "brown", "blonde", "red", "gray" };

// The "none" case is index 0 here, as it is in kGlasses.
constexpr AvatarFacialHair kFacialHair[] = { AvatarFacialHair::none, AvatarFacialHair::beard,
    AvatarFacialHair::mustache, AvatarFacialHair::goatee };
constexpr const char* kFacialHairNames[] = { "none", "beard", "mustache", "goatee" };

constexpr AvatarGlasses kGlasses[] = { AvatarGlasses::none, AvatarGlasses::clear, AvatarGlasses::dark };
constexpr const char* kGlassesNames[] = { "none", "clear", "dark" };

// Headphone colours. "red" and "black" also name hair colours, but each table is looked up only
// through its own enum type.
constexpr AvatarAccessoryColor kAccessoryColors[]
    = { AvatarAccessoryColor::yellow, AvatarAccessoryColor::black, AvatarAccessoryColor::white,
          AvatarAccessoryColor::blue, AvatarAccessoryColor::red };
constexpr const char* kAccessoryColorNames[] = { "yellow", "black", "white", "blue", "red" };

// Four tones, index 0 being light, matching AvatarTraitProfile's default.
constexpr AvatarSkinTone kSkinTones[]
    = { AvatarSkinTone::light, AvatarSkinTone::medium, AvatarSkinTone::tan, AvatarSkinTone::dark };
constexpr const char* kSkinToneNames[] = { "light", "medium", "tan", "dark" };

// The stored and transmitted form of the T-shirt is "t_shirt", unlike its case name.
constexpr AvatarOutfitStyle kOutfitStyles[]
    = { AvatarOutfitStyle::tShirt, AvatarOutfitStyle::smart, AvatarOutfitStyle::patterned };
// Index 0 is "t_shirt", so toRaw(AvatarOutfitStyle::tShirt) gives "t_shirt".
constexpr const char* kOutfitStyleNames[] = { "t_shirt", "smart", "patterned" };

} // namespace

// Example: AvatarHairStyle::long_ has value 3, so kHairStyleNames[3] gives "long". A value of 4 or
// more gives an empty string.
QString toRaw(AvatarHairStyle value)
{
    return rawNameOf(value, kHairStyleNames);
}
QString toRaw(AvatarHairColor value)
{
    return rawNameOf(value, kHairColorNames);
}
QString toRaw(AvatarFacialHair value)
{
    return rawNameOf(value, kFacialHairNames);
}
QString toRaw(AvatarGlasses value)
{
    return rawNameOf(value, kGlassesNames);
}
QString toRaw(AvatarAccessoryColor value)
{
    return rawNameOf(value, kAccessoryColorNames);
}
QString toRaw(AvatarSkinTone value)
{
    return rawNameOf(value, kSkinToneNames);
}
QString toRaw(AvatarOutfitStyle value)
{
    return rawNameOf(value, kOutfitStyleNames);
}

// Each allCases specialisation returns its case table, in declaration order.
template <> std::span<const AvatarHairStyle> allCases<AvatarHairStyle>()
{
    return kHairStyles;
}
template <> std::span<const AvatarHairColor> allCases<AvatarHairColor>()
{
    return kHairColors;
}
template <> std::span<const AvatarFacialHair> allCases<AvatarFacialHair>()
{
    return kFacialHair;
}
template <> std::span<const AvatarGlasses> allCases<AvatarGlasses>()
{
    return kGlasses;
}
template <> std::span<const AvatarAccessoryColor> allCases<AvatarAccessoryColor>()
{
    return kAccessoryColors;
}
template <> std::span<const AvatarSkinTone> allCases<AvatarSkinTone>()
{
    return kSkinTones;
}
template <> std::span<const AvatarOutfitStyle> allCases<AvatarOutfitStyle>()
{
    return kOutfitStyles;
}

// "short" maps to short_. Any string outside the table, including "short_" or "Short", gives no
// value.
template <> std::optional<AvatarHairStyle> fromRaw<AvatarHairStyle>(const QString& raw)
{
    return matchRaw(kHairStyles, raw);
}
template <> std::optional<AvatarHairColor> fromRaw<AvatarHairColor>(const QString& raw)
{
    return matchRaw(kHairColors, raw);
}
template <> std::optional<AvatarFacialHair> fromRaw<AvatarFacialHair>(const QString& raw)
{
    return matchRaw(kFacialHair, raw);
}
template <> std::optional<AvatarGlasses> fromRaw<AvatarGlasses>(const QString& raw)
{
    return matchRaw(kGlasses, raw);
}
template <> std::optional<AvatarAccessoryColor> fromRaw<AvatarAccessoryColor>(const QString& raw)
{
    return matchRaw(kAccessoryColors, raw);
}
template <> std::optional<AvatarSkinTone> fromRaw<AvatarSkinTone>(const QString& raw)
{
    return matchRaw(kSkinTones, raw);
}
// "t_shirt" gives tShirt; the case name "tShirt" gives no value.
template <> std::optional<AvatarOutfitStyle> fromRaw<AvatarOutfitStyle>(const QString& raw)
{
    return matchRaw(kOutfitStyles, raw);
}

} // namespace glimplet
