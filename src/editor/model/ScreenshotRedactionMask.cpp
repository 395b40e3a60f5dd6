#include "editor/model/ScreenshotRedactionMask.h"

#include "editor/model/RedactionRegion.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace glimplet {

bool operator==(const ScreenshotRedactionMask& a, const ScreenshotRedactionMask& b)
{
    return a.scanned == b.scanned
        && std::equal(a.covers.begin(), a.covers.end(), b.covers.begin(), b.covers.end(), sameRect);
}

std::optional<QImage> ScreenshotRedactionMask::redactImage(const QImage& source) const
{
    const int width = source.width();
    const int height = source.height();
    if (width <= 0 || height <= 0)
        return std::nullopt;
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return std::nullopt;

    if (!scanned) {
        // Nothing has been looked for yet, so nothing of the picture may show.
        result.fill(Qt::black);
        return result;
    }

    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, width, height), source);

    const QRectF unitSquare(0, 0, 1, 1);
    for (const QRectF& cover : covers) {
        if (!std::isfinite(cover.x()) || !std::isfinite(cover.y()) || !std::isfinite(cover.width())
            || !std::isfinite(cover.height()))
            continue;
        const QRectF clipped = cover.normalized().intersected(unitSquare);
        if (clipped.isEmpty())
            continue;
        // Rounded outward with one more pixel each way, so anti-aliased glyph edges are covered too. The
        // rectangle is measured from the bottom-left corner and then turned into top-left rows.
        const int left = static_cast<int>(std::floor(clipped.left() * width));
        const int bottom = static_cast<int>(std::floor((1.0 - clipped.bottom()) * height));
        const int fillWidth = static_cast<int>(std::ceil(clipped.width() * width)) + 1;
        const int fillHeight = static_cast<int>(std::ceil(clipped.height() * height)) + 1;
        const int top = height - (bottom + fillHeight);
        painter.fillRect(QRect(left, top, fillWidth, fillHeight), Qt::black);
    }
    painter.end();
    return result;
}

} // namespace glimplet
