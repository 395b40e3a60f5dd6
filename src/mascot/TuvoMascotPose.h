#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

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

inline QString toRaw(TuvoMascotPose value)
{
    switch (value) {
    case TuvoMascotPose::freeArms:
        return QStringLiteral("freeArms");
    case TuvoMascotPose::pointRight:
        return QStringLiteral("pointRight");
    case TuvoMascotPose::pointLeft:
        return QStringLiteral("pointLeft");
    case TuvoMascotPose::shrug:
        return QStringLiteral("shrug");
    case TuvoMascotPose::thinking:
        return QStringLiteral("thinking");
    case TuvoMascotPose::celebrate:
        return QStringLiteral("celebrate");
    case TuvoMascotPose::crossedArms:
        return QStringLiteral("crossedArms");
    case TuvoMascotPose::thumbsUp:
        return QStringLiteral("thumbsUp");
    case TuvoMascotPose::presenting:
        return QStringLiteral("presenting");
    }
    return {};
}

template <> inline std::span<const TuvoMascotPose> allCases<TuvoMascotPose>()
{
    static constexpr TuvoMascotPose cases[] = { TuvoMascotPose::freeArms, TuvoMascotPose::pointRight,
        TuvoMascotPose::pointLeft, TuvoMascotPose::shrug, TuvoMascotPose::thinking, TuvoMascotPose::celebrate,
        TuvoMascotPose::crossedArms, TuvoMascotPose::thumbsUp, TuvoMascotPose::presenting };
    return cases;
}

template <> inline std::optional<TuvoMascotPose> fromRaw<TuvoMascotPose>(const QString& raw)
{
    return matchRaw(allCases<TuvoMascotPose>(), raw);
}

} // namespace glimplet
