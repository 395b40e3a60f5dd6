#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// Height class of the mascot figure; scales the body vertically.
enum class TuvoBodyStature { petite, regular, tall };

inline QString toRaw(TuvoBodyStature value)
{
    switch (value) {
    case TuvoBodyStature::petite:
        return QStringLiteral("petite");
    case TuvoBodyStature::regular:
        return QStringLiteral("regular");
    case TuvoBodyStature::tall:
        return QStringLiteral("tall");
    }
    return {};
}

template <> inline std::span<const TuvoBodyStature> allCases<TuvoBodyStature>()
{
    static constexpr TuvoBodyStature cases[]
        = { TuvoBodyStature::petite, TuvoBodyStature::regular, TuvoBodyStature::tall };
    return cases;
}

template <> inline std::optional<TuvoBodyStature> fromRaw<TuvoBodyStature>(const QString& raw)
{
    return matchRaw(allCases<TuvoBodyStature>(), raw);
}

} // namespace glimplet
