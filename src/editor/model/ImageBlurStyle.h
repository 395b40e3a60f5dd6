#pragma once

#include "platform/json/RawEnum.h"

#include <QString>

namespace glimplet {

// How the screenshot's blur is spread: evenly, outward from a sharp circle, or around a sharp band.
enum class ImageBlurStyle { uniform, radial, tilt };

inline QString toRaw(ImageBlurStyle value)
{
    switch (value) {
    case ImageBlurStyle::uniform:
        return QStringLiteral("Uniform");
    case ImageBlurStyle::radial:
        return QStringLiteral("Radial");
    case ImageBlurStyle::tilt:
        return QStringLiteral("Tilt");
    }
    return {};
}

template <> inline std::span<const ImageBlurStyle> allCases<ImageBlurStyle>()
{
    static constexpr ImageBlurStyle cases[]
        = { ImageBlurStyle::uniform, ImageBlurStyle::radial, ImageBlurStyle::tilt };
    return cases;
}

template <> inline std::optional<ImageBlurStyle> fromRaw<ImageBlurStyle>(const QString& raw)
{
    return matchRaw(allCases<ImageBlurStyle>(), raw);
}

} // namespace glimplet
