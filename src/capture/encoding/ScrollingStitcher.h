#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace glimplet {

// Image functions of the scrolling capture: how far the content moved between two screenshots of the same
// area, and the small preview of the growing image. Motion is searched on small gray copies of the
// screenshots; the shift found there is then measured to the exact screenshot row on copies that keep every
// row of the screenshot but only the small copy's columns.
namespace ScrollingStitcher {

// A screenshot reduced to at most 180 gray columns, rows top to bottom, no row padding.
struct PreparedFrame {
    QByteArray pixels;
    int width = 0;
    int height = 0;
    // Every row of the screenshot reduced to the same `width` columns (`fullHeight` rows). A frame without
    // them (made by hand) has its motion scaled from the small copy's rows alone.
    QByteArray fullRows;
    int fullHeight = 0;
    friend bool operator==(const PreparedFrame&, const PreparedFrame&) = default;
};

inline constexpr int maximumPreparedWidth = 180;

// Nothing when the image is empty or its gray copy cannot be allocated.
std::optional<PreparedFrame> prepare(const QImage& image);

// How many prepared rows the content moved upward from `previous` to `current`; nothing when the sizes
// differ or no shift matches well enough. A shift counts only while the rows both frames still share make
// at least a quarter of the frame: a handful of rows matches by chance far too easily.
std::optional<int> verticalOffset(const PreparedFrame& previous, const PreparedFrame& current);

// How many rows at the bottom of the full-resolution `current` screenshot (`fullHeight` rows tall) are
// new; nothing when the content did not move by at least two prepared rows. With the frames' full rows the
// shift is then measured row by row, so the answer is the exact row count even when it is no whole number
// of prepared rows, and a shift by whole lines of look-alike text loses to the true one.
std::optional<int> fullResolutionShift(
    const PreparedFrame& previous, const PreparedFrame& current, int fullHeight);

// The preview of the whole stitched image after `strip` was added at its bottom; `totalHeight` includes
// the strip. A null `existing` means there is no preview yet. Returns `existing` when no new preview can
// be drawn.
QImage thumbnail(const QImage& existing, const QImage& strip, int totalHeight);

} // namespace ScrollingStitcher

} // namespace glimplet
