#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// The six poses of a saved avatar; each has its own photo in the profile folder.
enum class AvatarCapturePose { neutral, left, right, smile, surprised, concerned };

QString toRaw(AvatarCapturePose value);
template <> std::span<const AvatarCapturePose> allCases<AvatarCapturePose>();
template <> std::optional<AvatarCapturePose> fromRaw<AvatarCapturePose>(const QString& raw);

// How a profile was set up.
enum class AvatarSetupMethod { cloud, local };

QString toRaw(AvatarSetupMethod value);
template <> std::span<const AvatarSetupMethod> allCases<AvatarSetupMethod>();
template <> std::optional<AvatarSetupMethod> fromRaw<AvatarSetupMethod>(const QString& raw);

} // namespace glimplet
