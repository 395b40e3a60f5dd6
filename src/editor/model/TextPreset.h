#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// Colour scheme of a text note where the note has no colour of its own.
enum class TextPreset { neutral, warning, happy };

inline QString toRaw(TextPreset value)
{
    switch (value) {
    case TextPreset::neutral:
        return QStringLiteral("Neutral");
    case TextPreset::warning:
        return QStringLiteral("Warning");
    case TextPreset::happy:
        return QStringLiteral("Happy");
    }
    return {};
}

template <> inline std::span<const TextPreset> allCases<TextPreset>()
{
    static constexpr TextPreset cases[] = { TextPreset::neutral, TextPreset::warning, TextPreset::happy };
    return cases;
}

template <> inline std::optional<TextPreset> fromRaw<TextPreset>(const QString& raw)
{
    return matchRaw(allCases<TextPreset>(), raw);
}

} // namespace glimplet
