#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// Height class of the mascot figure; scales the body vertically.
enum class TuvoBodyStature { petite, regular, tall };

template <> struct RawValues<TuvoBodyStature> {
    static constexpr RawCase<TuvoBodyStature> table[] = {
        { TuvoBodyStature::petite, "petite" },
        { TuvoBodyStature::regular, "regular" },
        { TuvoBodyStature::tall, "tall" },
    };
};

} // namespace glimplet
