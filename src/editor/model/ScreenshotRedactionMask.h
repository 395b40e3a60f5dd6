#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <optional>

namespace glimplet {

// The rectangles to black out of one screenshot, in its unit square (origin top left). Derived from the
// redaction settings whenever needed and never stored.
struct ScreenshotRedactionMask {
    bool scanned = false;
    QList<QRectF> covers;

    friend bool operator==(const ScreenshotRedactionMask& a, const ScreenshotRedactionMask& b);

    // A copy of `source` with every cover burned in black, or nothing when no bitmap of that size can be
    // made. A mask that was never scanned hides the whole picture: the result is entirely black.
    std::optional<QImage> redactImage(const QImage& source) const;
};

} // namespace glimplet
