#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// The named backdrop preset of an editor document.
enum class CanvasBackground { sunrise, ocean, graphite, paper };

inline QString toRaw(CanvasBackground value)
{
    switch (value) {
    case CanvasBackground::sunrise:
        return QStringLiteral("Sunrise");
    case CanvasBackground::ocean:
        return QStringLiteral("Ocean");
    case CanvasBackground::graphite:
        return QStringLiteral("Graphite");
    case CanvasBackground::paper:
        return QStringLiteral("Paper");
    }
    return {};
}

template <> inline std::span<const CanvasBackground> allCases<CanvasBackground>()
{
    static constexpr CanvasBackground cases[] = { CanvasBackground::sunrise, CanvasBackground::ocean,
        CanvasBackground::graphite, CanvasBackground::paper };
    return cases;
}

template <> inline std::optional<CanvasBackground> fromRaw<CanvasBackground>(const QString& raw)
{
    return matchRaw(allCases<CanvasBackground>(), raw);
}

} // namespace glimplet
