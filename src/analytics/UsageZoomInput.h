#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// How the editor's zoom was changed.
enum class UsageZoomInput { keyboard, controls, pinch };

inline QString toRaw(UsageZoomInput value)
{
    switch (value) {
    case UsageZoomInput::keyboard:
        return QStringLiteral("keyboard");
    case UsageZoomInput::controls:
        return QStringLiteral("controls");
    case UsageZoomInput::pinch:
        return QStringLiteral("pinch");
    }
    return {};
}

template <> inline std::span<const UsageZoomInput> allCases<UsageZoomInput>()
{
    static constexpr UsageZoomInput cases[]
        = { UsageZoomInput::keyboard, UsageZoomInput::controls, UsageZoomInput::pinch };
    return cases;
}

template <> inline std::optional<UsageZoomInput> fromRaw<UsageZoomInput>(const QString& raw)
{
    static constexpr UsageZoomInput cases[]
        = { UsageZoomInput::keyboard, UsageZoomInput::controls, UsageZoomInput::pinch };
    return matchRaw(cases, raw);
}

} // namespace glimplet
