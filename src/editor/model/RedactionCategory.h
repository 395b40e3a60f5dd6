#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// What a redaction region covers; decides which switches black it out.
enum class RedactionCategory { face, personal, number, personalNumber, text, manual };

inline QString toRaw(RedactionCategory value)
{
    switch (value) {
    case RedactionCategory::face:
        return QStringLiteral("face");
    case RedactionCategory::personal:
        return QStringLiteral("personal");
    case RedactionCategory::number:
        return QStringLiteral("number");
    case RedactionCategory::personalNumber:
        return QStringLiteral("personalNumber");
    case RedactionCategory::text:
        return QStringLiteral("text");
    case RedactionCategory::manual:
        return QStringLiteral("manual");
    }
    return {};
}

template <> inline std::span<const RedactionCategory> allCases<RedactionCategory>()
{
    static constexpr RedactionCategory cases[]
        = { RedactionCategory::face, RedactionCategory::personal, RedactionCategory::number,
              RedactionCategory::personalNumber, RedactionCategory::text, RedactionCategory::manual };
    return cases;
}

template <> inline std::optional<RedactionCategory> fromRaw<RedactionCategory>(const QString& raw)
{
    return matchRaw(allCases<RedactionCategory>(), raw);
}

} // namespace glimplet
