#pragma once

#include <QString>
#include <QtGlobal>

namespace glimplet {

// The whole number a slider row shows for `value`: the value, times 100 in a percentage row, with its
// fraction dropped towards zero. The product is nudged away from zero by far less than any shown step
// first, so that 0.29 reads 29 % although 0.29 × 100 is 28.999… in binary floating point.
qint64 sliderWholeNumber(double value, bool percent);

// The value text of a slider row: the whole number followed directly by the unit ("6px", "85%", "-45°").
QString sliderValueText(double value, bool percent, const QString& suffix);

// The value text of a compact slider row: the whole number, followed by "%" in a percentage row.
QString compactSliderValueText(double value, bool percent);

} // namespace glimplet
