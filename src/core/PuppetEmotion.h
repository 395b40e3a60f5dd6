#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// A mascot figure's expression. `celebrate` is a valid stored value that the pickers never offer,
// so it is missing from the list of all cases.
enum class PuppetEmotion { happy, confused, concerned, celebrate, surprised };

inline QString toRaw(PuppetEmotion value)
{
    switch (value) {
    case PuppetEmotion::happy:
        return QStringLiteral("Happy");
    case PuppetEmotion::confused:
        return QStringLiteral("Confused");
    case PuppetEmotion::concerned:
        return QStringLiteral("Concerned");
    case PuppetEmotion::celebrate:
        return QStringLiteral("Celebrate");
    case PuppetEmotion::surprised:
        return QStringLiteral("Surprised");
    }
    return {};
}

template <> inline std::optional<PuppetEmotion> fromRaw<PuppetEmotion>(const QString& raw)
{
    static constexpr PuppetEmotion cases[] = { PuppetEmotion::happy, PuppetEmotion::confused,
        PuppetEmotion::concerned, PuppetEmotion::celebrate, PuppetEmotion::surprised };
    return matchRaw(cases, raw);
}

template <> inline std::span<const PuppetEmotion> allCases<PuppetEmotion>()
{
    static constexpr PuppetEmotion cases[] = { PuppetEmotion::happy, PuppetEmotion::surprised,
        PuppetEmotion::concerned, PuppetEmotion::confused };
    return cases;
}

} // namespace glimplet
