/*
 * Names the mascot's fixed arm poses and pairs each with the text stored for it in JSON, through
 * the RawValues specialisation that the raw-enum helpers read.
 */
#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// A fixed arrangement of the mascot's arms; `freeArms` leaves them to the user's handles.
enum class TuvoMascotPose {
    freeArms,
    pointRight,
    pointLeft,
    shrug,
    thinking,
    celebrate,
    crossedArms,
    thumbsUp,
    presenting
};

// Each raw string equals its enumerator's name; these strings are what project files hold, so
// changing one changes the stored format.
template <> struct RawValues<TuvoMascotPose> {
    static constexpr RawCase<TuvoMascotPose> table[] = {
        { TuvoMascotPose::freeArms, "freeArms" },
        { TuvoMascotPose::pointRight, "pointRight" },
        { TuvoMascotPose::pointLeft, "pointLeft" },
        { TuvoMascotPose::shrug, "shrug" },
        { TuvoMascotPose::thinking, "thinking" },
        { TuvoMascotPose::celebrate, "celebrate" },
        { TuvoMascotPose::crossedArms, "crossedArms" },
        { TuvoMascotPose::thumbsUp, "thumbsUp" },
        { TuvoMascotPose::presenting, "presenting" },
    };
};

} // namespace glimplet
