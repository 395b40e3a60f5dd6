#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// Decoration at one end of an arrow layer.
enum class LineEndStyle { line, arrow, dot };

inline QString toRaw(LineEndStyle value)
{
    switch (value) {
    case LineEndStyle::line:
        return QStringLiteral("Line");
    case LineEndStyle::arrow:
        return QStringLiteral("Arrow");
    case LineEndStyle::dot:
        return QStringLiteral("Dot");
    }
    return {};
}

template <> inline std::span<const LineEndStyle> allCases<LineEndStyle>()
{
    static constexpr LineEndStyle cases[] = { LineEndStyle::line, LineEndStyle::arrow, LineEndStyle::dot };
    return cases;
}

template <> inline std::optional<LineEndStyle> fromRaw<LineEndStyle>(const QString& raw)
{
    return matchRaw(allCases<LineEndStyle>(), raw);
}

} // namespace glimplet
