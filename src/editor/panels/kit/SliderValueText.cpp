/*
 * Turns a slider's value into the whole number and unit text a row shows.
 */
#include "editor/panels/kit/SliderValueText.h"

#include <algorithm>
#include <cmath>

namespace glimplet {

qint64 sliderWholeNumber(double value, bool percent)
{
    const double n = percent ? value * 100 : value;
    // A NaN or infinite product reads 0 rather than converting an unrepresentable double to an
    // integer.
    if (!std::isfinite(n))
        return 0;
    // The nudge scales with the magnitude and keeps the sign, e.g. 28.999999999999996 + 2.9e-8
    // truncates to 29, and -28.999999999999996 to -29.
    const double nudged = n + std::copysign(1e-9 * std::max(1.0, std::abs(n)), n);
    return qint64(std::trunc(nudged));
}

QString sliderValueText(double value, bool percent, const QString& suffix)
{
    return QString::number(sliderWholeNumber(value, percent)) + suffix;
}

QString compactSliderValueText(double value, bool percent)
{
    return sliderValueText(value, percent, percent ? QStringLiteral("%") : QString());
}

} // namespace glimplet
