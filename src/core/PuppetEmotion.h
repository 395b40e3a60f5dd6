#pragma once

#include "platform/json/RawEnum.h"

namespace glimplet {

// A mascot figure's expression. `celebrate` is a valid stored value that the pickers never offer,
// so its table marks it hidden from the list of all cases.
enum class PuppetEmotion { happy, confused, concerned, celebrate, surprised };

template <> struct RawValues<PuppetEmotion> {
    static constexpr RawCase<PuppetEmotion> table[] = {
        { PuppetEmotion::happy, "Happy" },
        { PuppetEmotion::surprised, "Surprised" },
        { PuppetEmotion::concerned, "Concerned" },
        { PuppetEmotion::confused, "Confused" },
        { PuppetEmotion::celebrate, "Celebrate", RawListing::hidden },
    };
};

} // namespace glimplet
