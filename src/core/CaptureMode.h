#pragma once

#include <QString>

#include <array>
#include <optional>

namespace glimplet {

// The kind of capture. The raw values are also the identifiers of the global hot keys.
enum class CaptureMode { area = 1, window = 2, fullScreen = 3, scrolling = 4, gif = 5 };

constexpr int toRaw(CaptureMode mode) { return static_cast<int>(mode); }

constexpr std::optional<CaptureMode> captureModeFromRaw(int raw)
{
    if (raw < 1 || raw > 5)
        return std::nullopt;
    return static_cast<CaptureMode>(raw);
}

constexpr std::array<CaptureMode, 5> allCaptureModes()
{
    return { CaptureMode::area, CaptureMode::window, CaptureMode::fullScreen, CaptureMode::scrolling,
        CaptureMode::gif };
}

// Only area, window and full-screen captures can be taken several times in one repeated-capture session.
constexpr bool supportsRepeatedCapture(CaptureMode mode)
{
    return mode == CaptureMode::area || mode == CaptureMode::window || mode == CaptureMode::fullScreen;
}

} // namespace glimplet
