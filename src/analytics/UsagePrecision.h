#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// A precision aid of the area selector.
enum class UsagePrecision { magnifier, smartSnap, nudge, acceptSnap };

inline QString toRaw(UsagePrecision value)
{
    switch (value) {
    case UsagePrecision::magnifier:
        return QStringLiteral("magnifier");
    case UsagePrecision::smartSnap:
        return QStringLiteral("smart_snap");
    case UsagePrecision::nudge:
        return QStringLiteral("nudge");
    case UsagePrecision::acceptSnap:
        return QStringLiteral("accept_snap");
    }
    return {};
}

template <> inline std::span<const UsagePrecision> allCases<UsagePrecision>()
{
    static constexpr UsagePrecision cases[] = { UsagePrecision::magnifier, UsagePrecision::smartSnap,
        UsagePrecision::nudge, UsagePrecision::acceptSnap };
    return cases;
}

template <> inline std::optional<UsagePrecision> fromRaw<UsagePrecision>(const QString& raw)
{
    static constexpr UsagePrecision cases[] = { UsagePrecision::magnifier, UsagePrecision::smartSnap,
        UsagePrecision::nudge, UsagePrecision::acceptSnap };
    return matchRaw(cases, raw);
}

} // namespace glimplet
