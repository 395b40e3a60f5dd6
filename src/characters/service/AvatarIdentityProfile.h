#pragma once

#include "characters/service/AvatarCapturePose.h"
#include "characters/service/AvatarTraitProfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QUuid>
#include <optional>

namespace glimplet {

// The saved avatar profile ("profile.json"): which file in the profile folder holds the photo of each pose,
// and what the profile was made from. `frameFiles` is keyed by pose raw values; other keys are kept but
// never looked up.
struct AvatarIdentityProfile {
    static constexpr const char* kFileName = "profile.json";

    QUuid id;
    QDateTime createdAt;
    QMap<QString, QString> frameFiles;
    std::optional<AvatarTraitProfile> traits;
    std::optional<AvatarSetupMethod> setupMethod;

    // Strict: a missing required key, a wrong type, or a malformed `traits` or `setupMethod` (absent and
    // null are fine) rejects the whole profile.
    static JsonResult<AvatarIdentityProfile> fromJson(const QJsonObject& object);
    static JsonResult<AvatarIdentityProfile> decode(const QByteArray& bytes);

    friend bool operator==(const AvatarIdentityProfile&, const AvatarIdentityProfile&) = default;
};

} // namespace glimplet
