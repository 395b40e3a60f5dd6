/*
 * Turns display rectangles into the picker's scaled arrangement. The constructor spreads out
 * overlapping displays, takes the union of the frames, and maps every frame by one factor into the
 * arrangement's own origin. The other methods derive the size bound, the panel size and each
 * frame's inset tile.
 */
#include "capture/overlays/display/DisplaySelectionLayout.h"

#include <algorithm>

namespace glimplet {

DisplaySelectionLayout::DisplaySelectionLayout(const std::vector<QRectF>& displays, QSizeF maximumSize)
{
    std::vector<QRectF> arranged = displays;
    bool overlapping = false;
    // Any single intersecting pair switches all displays to the side-by-side row, not only the two
    // that overlap.
    for (std::size_t i = 1; i < arranged.size() && !overlapping; ++i) {
        for (std::size_t j = 0; j < i && !overlapping; ++j)
            overlapping = arranged[i].intersects(arranged[j]);
    }
    if (overlapping) {
        qreal x = 0;
        for (QRectF& frame : arranged) {
            frame = QRectF(x, 0, frame.width(), frame.height());
            x += frame.width();
        }
    }

    QRectF all;
    for (const QRectF& frame : arranged)
        all = all.isNull() ? frame : all.united(frame);
    if (all.width() <= 0 || all.height() <= 0)
        return;

    // One factor for both axes keeps the proportions. For example, a 3840 × 1080 union into 680 ×
    // 360 gives min(0.177, 0.333) = 0.177, an arrangement of 680 × 191.25.
    const qreal s = std::min(maximumSize.width() / all.width(), maximumSize.height() / all.height());
    size = QSizeF(all.width() * s, all.height() * s);
    frames.reserve(arranged.size());
    for (const QRectF& frame : arranged) {
        // Subtracting the union's top left first moves displays with negative coordinates into the
        // arrangement's origin.
        frames.emplace_back(
            (frame.x() - all.x()) * s, (frame.y() - all.y()) * s, frame.width() * s, frame.height() * s);
    }
}

QSizeF DisplaySelectionLayout::maximumSize(QSizeF visibleSize)
{
    return { std::min(std::max(visibleSize.width() - 64, 1.0), 680.0),
        std::min(std::max(visibleSize.height() - 150, 1.0), 360.0) };
}

QSizeF DisplaySelectionLayout::panelSize() const
{
    return { std::max(size.width() + 32, 280.0), size.height() + 92 };
}

QRectF DisplaySelectionLayout::tileFrame(std::size_t index) const
{
    const QRectF& frame = frames.at(index);
    const QSizeF tile(std::max(frame.width() - 10, 1.0), std::max(frame.height() - 10, 1.0));
    return { frame.center() - QPointF(tile.width() / 2, tile.height() / 2), tile };
}

} // namespace glimplet
