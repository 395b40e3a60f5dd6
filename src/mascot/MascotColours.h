#pragma once

#include <QColor>
#include <QString>

namespace glimplet {

// Colour shorthands that the mascot's painters and scenes share.
namespace mascotcolours {

inline QColor rgb(double red, double green, double blue) { return QColor::fromRgbF(red, green, blue, 1.0); }

inline QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, opacity); }

} // namespace mascotcolours

// The outfits whose sleeves and body take the pink palette.
inline bool isPinkOutfit(const QString& outfit)
{
    return outfit == QLatin1String("pink") || outfit == QLatin1String("storybook");
}

} // namespace glimplet
