#pragma once

#include <QString>

namespace glimplet {

// The aspect ratios the crop tool can hold the crop rectangle to.
enum class CropAspectPreset { free, square, fourThree, sixteenNine, nineSixteen };

// The preset's name as the editor shows it: "Free", "1:1", "4:3", "16:9", "9:16".
inline QString toRaw(CropAspectPreset preset)
{
    switch (preset) {
    case CropAspectPreset::free:
        return QStringLiteral("Free");
    case CropAspectPreset::square:
        return QStringLiteral("1:1");
    case CropAspectPreset::fourThree:
        return QStringLiteral("4:3");
    case CropAspectPreset::sixteenNine:
        return QStringLiteral("16:9");
    case CropAspectPreset::nineSixteen:
        return QStringLiteral("9:16");
    }
    return {};
}

} // namespace glimplet
