#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// Shape of the backdrop gradient.
enum class GradientKind { linear, radial, angular };

inline QString toRaw(GradientKind value)
{
    switch (value) {
    case GradientKind::linear:
        return QStringLiteral("Linear");
    case GradientKind::radial:
        return QStringLiteral("Radial");
    case GradientKind::angular:
        return QStringLiteral("Angular");
    }
    return {};
}

template <> inline std::span<const GradientKind> allCases<GradientKind>()
{
    static constexpr GradientKind cases[]
        = { GradientKind::linear, GradientKind::radial, GradientKind::angular };
    return cases;
}

template <> inline std::optional<GradientKind> fromRaw<GradientKind>(const QString& raw)
{
    return matchRaw(allCases<GradientKind>(), raw);
}

} // namespace glimplet
