#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// The way a mascot figure faces.
enum class PuppetFacing { front, left, right, back };

inline QString toRaw(PuppetFacing value)
{
    switch (value) {
    case PuppetFacing::front:
        return QStringLiteral("Front");
    case PuppetFacing::left:
        return QStringLiteral("Left");
    case PuppetFacing::right:
        return QStringLiteral("Right");
    case PuppetFacing::back:
        return QStringLiteral("Back");
    }
    return {};
}

template <> inline std::span<const PuppetFacing> allCases<PuppetFacing>()
{
    static constexpr PuppetFacing cases[]
        = { PuppetFacing::front, PuppetFacing::left, PuppetFacing::right, PuppetFacing::back };
    return cases;
}

template <> inline std::optional<PuppetFacing> fromRaw<PuppetFacing>(const QString& raw)
{
    return matchRaw(allCases<PuppetFacing>(), raw);
}

} // namespace glimplet
