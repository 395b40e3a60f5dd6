#pragma once

#include "platform/json/RawEnum.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

namespace glimplet {

// A ratio the area selector holds every drag to; `free` holds none. The raw value is the button's title.
enum class CaptureAspectRatioPreset { free, wide, standard, square, portrait };

template <> struct RawValues<CaptureAspectRatioPreset> {
    static constexpr RawCase<CaptureAspectRatioPreset> table[] = {
        { CaptureAspectRatioPreset::free, "Free" },
        { CaptureAspectRatioPreset::wide, "16:9" },
        { CaptureAspectRatioPreset::standard, "4:3" },
        { CaptureAspectRatioPreset::square, "1:1" },
        { CaptureAspectRatioPreset::portrait, "9:16" },
    };
};

// Width over height; none for `free`.
std::optional<qreal> aspectRatio(CaptureAspectRatioPreset preset);

// The rectangle of a drag from `start` to `current` (y-up view points): with a ratio, the largest rectangle
// of that ratio inside the dragged box, anchored at the start corner and growing towards the pointer. A
// drag along one axis only is left alone (its other side is 0).
QRectF aspectConstrainedRect(QPointF start, QPointF current, std::optional<qreal> ratio);

// "16:9", "3:2", "4:3", "1:1" or "9:16" when the pixel size is within 0.025 of one of them, else the ratio
// as "2.00:1" or "1:2.00"; "—" for an empty size.
QString aspectRatioLabel(int width, int height);

// The size badge: "1280 × 720 px  ·  16:9", the pixels of `rect` at `scale` (each at least 1), labelled with
// the preset, or with the measured ratio for `free`.
QString areaSizeBadgeText(CaptureAspectRatioPreset preset, const QRectF& rect, qreal scale);

} // namespace glimplet
