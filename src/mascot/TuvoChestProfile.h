#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// Chest shape of the mascot figure; scales the body horizontally.
enum class TuvoChestProfile { subtle, balanced, full };

inline QString toRaw(TuvoChestProfile value)
{
    switch (value) {
    case TuvoChestProfile::subtle:
        return QStringLiteral("subtle");
    case TuvoChestProfile::balanced:
        return QStringLiteral("balanced");
    case TuvoChestProfile::full:
        return QStringLiteral("full");
    }
    return {};
}

template <> inline std::span<const TuvoChestProfile> allCases<TuvoChestProfile>()
{
    static constexpr TuvoChestProfile cases[]
        = { TuvoChestProfile::subtle, TuvoChestProfile::balanced, TuvoChestProfile::full };
    return cases;
}

template <> inline std::optional<TuvoChestProfile> fromRaw<TuvoChestProfile>(const QString& raw)
{
    return matchRaw(allCases<TuvoChestProfile>(), raw);
}

} // namespace glimplet
