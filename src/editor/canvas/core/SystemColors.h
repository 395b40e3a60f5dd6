#pragma once

#include <QColor>

namespace glimplet::SystemColors {

// The desktop accents the canvas handles use.
inline const QColor orange { 255, 149, 0 };
inline const QColor purple { 175, 82, 222 };
inline const QColor blue { 0, 122, 255 };

} // namespace glimplet::SystemColors
