#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// What a redaction region covers; decides which switches black it out.
enum class RedactionCategory { face, personal, number, personalNumber, text, manual };

template <> struct RawValues<RedactionCategory> {
    static constexpr RawCase<RedactionCategory> table[] = {
        { RedactionCategory::face, "face" },
        { RedactionCategory::personal, "personal" },
        { RedactionCategory::number, "number" },
        { RedactionCategory::personalNumber, "personalNumber" },
        { RedactionCategory::text, "text" },
        { RedactionCategory::manual, "manual" },
    };
};

} // namespace glimplet
