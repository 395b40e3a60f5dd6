#pragma once

#include <QDateTime>
#include <QRectF>

class QPainter;

namespace glimplet {

// The backdrop the editor shows behind a clear canvas: grey and white squares under a slow moving sheen,
// so that the area reads as transparent. Never drawn into an exported image.
struct TransparencyCheckerboard {
    static constexpr double period = 14; // seconds for one turn of the phase
    static constexpr int framesPerSecond = 24; // at most, while it is visible
    static constexpr double cell = 8; // points

    // The animation phase at `time`: one full turn (0 up to 2π) every `period` seconds, counted from
    // 1 January 2001 UTC.
    static double phaseAt(const QDateTime& time);

    static void paint(QPainter& painter, const QRectF& area, double phase);
};

} // namespace glimplet
