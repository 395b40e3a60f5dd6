#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// Colour scheme of a text note where the note has no colour of its own.
enum class TextPreset { neutral, warning, happy };

template <> struct RawValues<TextPreset> {
    static constexpr RawCase<TextPreset> table[] = {
        { TextPreset::neutral, "Neutral" },
        { TextPreset::warning, "Warning" },
        { TextPreset::happy, "Happy" },
    };
};

} // namespace glimplet
