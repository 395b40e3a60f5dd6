#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// How the inside of a shape is filled: its colour, or the image beneath it blurred.
enum class ShapeFill { color, blur };

inline QString toRaw(ShapeFill value)
{
    switch (value) {
    case ShapeFill::color:
        return QStringLiteral("Color");
    case ShapeFill::blur:
        return QStringLiteral("Blur");
    }
    return {};
}

template <> inline std::span<const ShapeFill> allCases<ShapeFill>()
{
    static constexpr ShapeFill cases[] = { ShapeFill::color, ShapeFill::blur };
    return cases;
}

template <> inline std::optional<ShapeFill> fromRaw<ShapeFill>(const QString& raw)
{
    return matchRaw(allCases<ShapeFill>(), raw);
}

} // namespace glimplet
