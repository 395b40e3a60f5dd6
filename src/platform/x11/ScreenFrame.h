#pragma once

#include <QImage>
#include <chrono>

namespace glimplet {

// What a screen stream delivers besides screen images; only screen output carries frames.
enum class ScreenOutputType { screen, audio };

// One sample of a screen stream: the image of the recorded area and when it was taken.
struct ScreenFrame {
    // Only complete frames carry a new image; the stream reports the others (nothing changed on screen,
    // blank, suspended, starting, stopped) so a receiver can tell them apart.
    enum class Status { complete, idle, blank, suspended, started, stopped };

    Status status = Status::complete;
    // Seconds on the steady clock, which the recorder also reads for the moment it stops.
    double presentationTime = 0;
    // 32-bit pixels, blue, green, red, alpha in memory (Format_RGB32 or Format_ARGB32); rows may be padded.
    QImage image;
};

// The presentation time of a frame taken at `time`.
inline double steadySeconds(std::chrono::steady_clock::time_point time)
{
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

} // namespace glimplet
