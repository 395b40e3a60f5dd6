#pragma once

#include "characters/service/AvatarTraits.h"
#include "platform/json/Json.h"

namespace glimplet {

// A person's appearance as the analysis service reports it. Every key is required when read, and all are
// written, the headphone colour too when there are no headphones.
struct AvatarTraitProfile {
    AvatarHairStyle hairStyle = AvatarHairStyle::bald;
    AvatarHairColor hairColor = AvatarHairColor::black;
    AvatarFacialHair facialHair = AvatarFacialHair::none;
    AvatarGlasses glasses = AvatarGlasses::none;
    bool hasHeadphones = false;
    AvatarAccessoryColor headphoneColor = AvatarAccessoryColor::yellow;
    AvatarSkinTone skinTone = AvatarSkinTone::light;
    AvatarOutfitStyle outfitStyle = AvatarOutfitStyle::tShirt;

    QJsonObject toJson() const;
    static JsonResult<AvatarTraitProfile> fromJson(const QJsonObject& object, const QString& path = {});

    friend bool operator==(const AvatarTraitProfile&, const AvatarTraitProfile&) = default;
};

} // namespace glimplet
