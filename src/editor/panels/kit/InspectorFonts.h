#pragma once

#include <QFont>

namespace glimplet {

// The few text styles of the inspector, in pixel sizes (a point of the design is a device-independent
// pixel here).
namespace InspectorFonts {
// Section titles: 14, semibold.
QFont title();
// Hints and status lines.
QFont caption();
// Value texts: digits of one width, so that a moving value does not shake its line.
QFont digits();
} // namespace InspectorFonts

} // namespace glimplet
