#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// The six poses of a saved avatar; each has its own photo in the profile folder.
enum class AvatarCapturePose { neutral, left, right, smile, surprised, concerned };

template <> struct RawValues<AvatarCapturePose> {
    static constexpr RawCase<AvatarCapturePose> table[] = {
        { AvatarCapturePose::neutral, "neutral" },
        { AvatarCapturePose::left, "left" },
        { AvatarCapturePose::right, "right" },
        { AvatarCapturePose::smile, "smile" },
        { AvatarCapturePose::surprised, "surprised" },
        { AvatarCapturePose::concerned, "concerned" },
    };
};

// How a profile was set up.
enum class AvatarSetupMethod { cloud, local };

template <> struct RawValues<AvatarSetupMethod> {
    static constexpr RawCase<AvatarSetupMethod> table[] = {
        { AvatarSetupMethod::cloud, "cloud" },
        { AvatarSetupMethod::local, "local" },
    };
};

} // namespace glimplet
