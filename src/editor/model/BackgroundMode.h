#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// What the canvas draws behind the screenshot. Two raw values differ from the case names: `solid` is
// stored as "Color" and `transparent` as "Clear".
enum class BackgroundMode { wallpaper, gradient, solid, image, transparent };

inline QString toRaw(BackgroundMode value)
{
    switch (value) {
    case BackgroundMode::wallpaper:
        return QStringLiteral("Wallpaper");
    case BackgroundMode::gradient:
        return QStringLiteral("Gradient");
    case BackgroundMode::solid:
        return QStringLiteral("Color");
    case BackgroundMode::image:
        return QStringLiteral("Image");
    case BackgroundMode::transparent:
        return QStringLiteral("Clear");
    }
    return {};
}

template <> inline std::span<const BackgroundMode> allCases<BackgroundMode>()
{
    static constexpr BackgroundMode cases[] = { BackgroundMode::wallpaper, BackgroundMode::gradient,
        BackgroundMode::solid, BackgroundMode::image, BackgroundMode::transparent };
    return cases;
}

template <> inline std::optional<BackgroundMode> fromRaw<BackgroundMode>(const QString& raw)
{
    return matchRaw(allCases<BackgroundMode>(), raw);
}

} // namespace glimplet
