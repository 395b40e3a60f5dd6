#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// Skin tone of the mascot figure.
enum class TuvoSkinTone { fair, light, medium, warm, deep };

inline QString toRaw(TuvoSkinTone value)
{
    switch (value) {
    case TuvoSkinTone::fair:
        return QStringLiteral("fair");
    case TuvoSkinTone::light:
        return QStringLiteral("light");
    case TuvoSkinTone::medium:
        return QStringLiteral("medium");
    case TuvoSkinTone::warm:
        return QStringLiteral("warm");
    case TuvoSkinTone::deep:
        return QStringLiteral("deep");
    }
    return {};
}

template <> inline std::span<const TuvoSkinTone> allCases<TuvoSkinTone>()
{
    static constexpr TuvoSkinTone cases[] = { TuvoSkinTone::fair, TuvoSkinTone::light, TuvoSkinTone::medium,
        TuvoSkinTone::warm, TuvoSkinTone::deep };
    return cases;
}

template <> inline std::optional<TuvoSkinTone> fromRaw<TuvoSkinTone>(const QString& raw)
{
    return matchRaw(allCases<TuvoSkinTone>(), raw);
}

} // namespace glimplet
