#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// A plain coloured shadow under the screenshot, or a glow in gradient colours.
enum class ShadowStyle { solid, gradient };

inline QString toRaw(ShadowStyle value)
{
    switch (value) {
    case ShadowStyle::solid:
        return QStringLiteral("Solid");
    case ShadowStyle::gradient:
        return QStringLiteral("Gradient");
    }
    return {};
}

template <> inline std::span<const ShadowStyle> allCases<ShadowStyle>()
{
    static constexpr ShadowStyle cases[] = { ShadowStyle::solid, ShadowStyle::gradient };
    return cases;
}

template <> inline std::optional<ShadowStyle> fromRaw<ShadowStyle>(const QString& raw)
{
    return matchRaw(allCases<ShadowStyle>(), raw);
}

} // namespace glimplet
