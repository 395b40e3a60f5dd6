/*
 * Declares the mascot's skin tones and the JSON text stored for each one; every raw string matches
 * its enumerator's name and is kept in project files.
 */
#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// Skin tone of the mascot figure.
enum class TuvoSkinTone { fair, light, medium, warm, deep };

template <> struct RawValues<TuvoSkinTone> {
    static constexpr RawCase<TuvoSkinTone> table[] = {
        { TuvoSkinTone::fair, "fair" },
        { TuvoSkinTone::light, "light" },
        { TuvoSkinTone::medium, "medium" },
        { TuvoSkinTone::warm, "warm" },
        { TuvoSkinTone::deep, "deep" },
    };
};

} // namespace glimplet
