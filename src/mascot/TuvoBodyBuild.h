#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// Build of the mascot figure; scales the body horizontally.
enum class TuvoBodyBuild { slim, balanced, curvy, broad, athletic };

inline QString toRaw(TuvoBodyBuild value)
{
    switch (value) {
    case TuvoBodyBuild::slim:
        return QStringLiteral("slim");
    case TuvoBodyBuild::balanced:
        return QStringLiteral("balanced");
    case TuvoBodyBuild::curvy:
        return QStringLiteral("curvy");
    case TuvoBodyBuild::broad:
        return QStringLiteral("broad");
    case TuvoBodyBuild::athletic:
        return QStringLiteral("athletic");
    }
    return {};
}

template <> inline std::span<const TuvoBodyBuild> allCases<TuvoBodyBuild>()
{
    static constexpr TuvoBodyBuild cases[] = { TuvoBodyBuild::slim, TuvoBodyBuild::balanced,
        TuvoBodyBuild::curvy, TuvoBodyBuild::broad, TuvoBodyBuild::athletic };
    return cases;
}

template <> inline std::optional<TuvoBodyBuild> fromRaw<TuvoBodyBuild>(const QString& raw)
{
    return matchRaw(allCases<TuvoBodyBuild>(), raw);
}

} // namespace glimplet
