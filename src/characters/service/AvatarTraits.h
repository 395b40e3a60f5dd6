/*
 * Declares the appearance vocabulary the analysis service uses. Each enum has a RawValues table
 * that pairs every case with its raw string, for the generic raw-enum helpers. AvatarTraitProfile
 * stores one value of each enum, and the cpp file keeps parallel name tables in the same order.
 */
#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// The appearance vocabulary of the analysis service. Each decodes strictly from its raw values; nothing
// falls back to a default case. `short` and `long` are C++ keywords, hence `short_` and `long_`.
enum class AvatarHairStyle { bald, short_, curly, long_ };
// Hair colours are used only for AvatarTraitProfile::hairColor.
enum class AvatarHairColor { black, brown, blonde, red, gray };
// "none" is a real case that is written and read, not the absence of a value.
enum class AvatarFacialHair { none, beard, mustache, goatee };
// "none", "clear" and "dark" are all valid raw values; an empty string is not.
enum class AvatarGlasses { none, clear, dark };
// Used for headphoneColor. That value is still required when hasHeadphones is false.
enum class AvatarAccessoryColor { yellow, black, white, blue, red };
enum class AvatarSkinTone { light, medium, tan, dark };
// tShirt is the default outfit in AvatarTraitProfile.
enum class AvatarOutfitStyle { tShirt, smart, patterned };

// Each table lists every case once, in declaration order, with the same names as kHairStyleNames.
template <> struct RawValues<AvatarHairStyle> {
    static constexpr RawCase<AvatarHairStyle> table[] = {
        { AvatarHairStyle::bald, "bald" },
        { AvatarHairStyle::short_, "short" },
        { AvatarHairStyle::curly, "curly" },
        { AvatarHairStyle::long_, "long" },
    };
};

template <> struct RawValues<AvatarHairColor> {
    // These are the same five strings as kHairColorNames, in the same order.
    static constexpr RawCase<AvatarHairColor> table[] = {
        { AvatarHairColor::black, "black" },
        { AvatarHairColor::brown, "brown" },
        { AvatarHairColor::blonde, "blonde" },
        { AvatarHairColor::red, "red" },
        { AvatarHairColor::gray, "gray" },
    };
};

template <> struct RawValues<AvatarFacialHair> {
    static constexpr RawCase<AvatarFacialHair> table[] = {
        { AvatarFacialHair::none, "none" },
        { AvatarFacialHair::beard, "beard" },
        { AvatarFacialHair::mustache, "mustache" },
        { AvatarFacialHair::goatee, "goatee" },
    };
};

template <> struct RawValues<AvatarGlasses> {
    static constexpr RawCase<AvatarGlasses> table[] = {
        { AvatarGlasses::none, "none" },
        { AvatarGlasses::clear, "clear" },
        { AvatarGlasses::dark, "dark" },
    };
};

template <> struct RawValues<AvatarAccessoryColor> {
    // These must match kAccessoryColorNames; a mismatch would make a colour written by one form
    // unreadable by the other.
    static constexpr RawCase<AvatarAccessoryColor> table[] = {
        { AvatarAccessoryColor::yellow, "yellow" },
        { AvatarAccessoryColor::black, "black" },
        { AvatarAccessoryColor::white, "white" },
        { AvatarAccessoryColor::blue, "blue" },
        { AvatarAccessoryColor::red, "red" },
    };
};

template <> struct RawValues<AvatarSkinTone> {
    static constexpr RawCase<AvatarSkinTone> table[] = {
        { AvatarSkinTone::light, "light" },
        { AvatarSkinTone::medium, "medium" },
        { AvatarSkinTone::tan, "tan" },
        { AvatarSkinTone::dark, "dark" },
    };
};

// The stored and transmitted form of the T-shirt is "t_shirt", unlike its case name.
template <> struct RawValues<AvatarOutfitStyle> {
    // Decoding "tShirt" through this table finds no match; only "t_shirt" does.
    static constexpr RawCase<AvatarOutfitStyle> table[] = {
        { AvatarOutfitStyle::tShirt, "t_shirt" },
        { AvatarOutfitStyle::smart, "smart" },
        { AvatarOutfitStyle::patterned, "patterned" },
    };
};

} // namespace glimplet
