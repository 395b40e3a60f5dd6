/*
 * Computes the numbers behind the aspect presets: each preset's width-over-height ratio, the
 * rectangle a drag gives under a ratio, and the ratio label and pixel size shown in the size
 * badge.
 */
#include "capture/overlays/area/CaptureAspectRatioPreset.h"

#include <algorithm>
#include <cmath>

namespace glimplet {

std::optional<qreal> aspectRatio(CaptureAspectRatioPreset preset)
{
    switch (preset) {
    case CaptureAspectRatioPreset::free:
        return std::nullopt;
    case CaptureAspectRatioPreset::wide:
        return 16.0 / 9.0;
    case CaptureAspectRatioPreset::standard:
        return 4.0 / 3.0;
    case CaptureAspectRatioPreset::square:
        return 1.0;
    case CaptureAspectRatioPreset::portrait:
        return 9.0 / 16.0;
    }
    // Reached only for a value outside the enum.
    return std::nullopt;
}

QRectF aspectConstrainedRect(QPointF start, QPointF current, std::optional<qreal> ratio)
{
    const qreal dx = current.x() - start.x();
    const qreal dy = current.y() - start.y();
    qreal w = std::abs(dx);
    qreal h = std::abs(dy);
    // The side that limits the ratio is kept and the other is cut. For example, at 16:9 a 320 ×
    // 300 drag gives 300 ≥ 320 / 1.778 = 180, so h becomes 180 and w stays 320.
    if (ratio && *ratio > 0 && dx != 0 && dy != 0) {
        if (h >= w / *ratio)
            h = w / *ratio;
        else
            w = *ratio * h;
    }
    // When the drag goes left or down, the origin moves back by the size, so the rectangle still
    // grows from the start towards the pointer.
    const qreal x = dx >= 0 ? start.x() : start.x() - w;
    const qreal y = dy >= 0 ? start.y() : start.y() - h;
    return { x, y, w, h };
}

QString aspectRatioLabel(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QStringLiteral("—");
    const double r = double(width) / double(height);
    struct Named {
        const char* label;
        double ratio;
    };
    // "3:2" is no preset, but common enough among photos to be worth naming.
    static constexpr Named known[] = { { "16:9", 16.0 / 9.0 }, { "3:2", 3.0 / 2.0 }, { "4:3", 4.0 / 3.0 },
        { "1:1", 1.0 }, { "9:16", 9.0 / 16.0 } };
    // The nearest named ratio wins, and the earlier entry wins a tie. For example, 1366 × 768 is
    // 1.779, within 0.025 of 16:9.
    const Named* nearest = &known[0];
    for (const Named& entry : known) {
        if (std::abs(entry.ratio - r) < std::abs(nearest->ratio - r))
            nearest = &entry;
    }
    if (std::abs(nearest->ratio - r) <= 0.025)
        return QString::fromLatin1(nearest->label);
    if (r >= 1)
        return QString::asprintf("%.2f:1", r);
    return QString::asprintf("1:%.2f", 1.0 / r);
}

QString areaSizeBadgeText(CaptureAspectRatioPreset preset, const QRectF& rect, qreal scale)
{
    // Rounded to whole device pixels and never below 1, so the badge never reads 0.
    const int pw = std::max(1, int(std::lround(rect.width() * scale)));
    const int ph = std::max(1, int(std::lround(rect.height() * scale)));
    const QString label = preset == CaptureAspectRatioPreset::free ? aspectRatioLabel(pw, ph) : toRaw(preset);
    return QStringLiteral("%1 × %2 px  ·  %3").arg(pw).arg(ph).arg(label);
}

} // namespace glimplet
