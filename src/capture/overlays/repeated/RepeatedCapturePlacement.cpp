/*
 * Computes the panel's origin in y-up coordinates. Without an anchor it goes 12 points right of
 * the pointer, centred on it vertically. With an anchor it goes right of the region if there is
 * room, else left of it, else centred below or above. The result is kept 8 points inside the
 * visible frame.
 */
#include "capture/overlays/repeated/RepeatedCapturePlacement.h"

#include <algorithm>

namespace glimplet::RepeatedCapturePlacement {

namespace {
constexpr qreal kMargin = 8;
constexpr qreal kGap = 12;

// Raised to at least `low`, then lowered to at most `high`: when the two cross, `high` wins.
qreal raiseThenLower(qreal value, qreal low, qreal high)
{
    return std::min(std::max(value, low), high);
}
} // namespace

QPointF origin(const QRectF& visibleFrame, const QRectF& screenFrame, QPointF pointer,
    const std::optional<QRectF>& anchor)
{
    const qreal fMinX = visibleFrame.x();
    const qreal fMaxX = visibleFrame.x() + visibleFrame.width();
    const qreal fMinY = visibleFrame.y();
    const qreal fMaxY = visibleFrame.y() + visibleFrame.height();

    if (!anchor) {
        return { raiseThenLower(pointer.x() + kGap, fMinX + kMargin, fMaxX - kWidth - kMargin),
            raiseThenLower(pointer.y() - kHeight / 2, fMinY + kMargin, fMaxY - kHeight - kMargin) };
    }

    const QRectF& a = *anchor;
    const qreal screenMaxY = screenFrame.y() + screenFrame.height();
    const qreal rMinX = screenFrame.x() + a.x();
    // The anchor's y is measured down from the screen's top, so it is flipped: a 1080-high screen
    // at 0 with the anchor at y 100, 200 high, gives rMinY = 1080 − 300 = 780.
    const qreal rMinY = screenMaxY - (a.y() + a.height());
    const qreal rMaxX = rMinX + a.width();
    const qreal rMaxY = rMinY + a.height();
    const qreal rMidX = rMinX + a.width() / 2;
    const qreal rMidY = rMinY + a.height() / 2;

    qreal x = 0;
    qreal y = 0;
    if (fMaxX >= rMaxX + kWidth + kGap) {
        x = rMaxX + kGap;
        y = rMidY - kHeight / 2;
    } else if (fMinX <= rMinX - kWidth - kGap) {
        x = rMinX - kWidth - kGap;
        y = rMidY - kHeight / 2;
    } else {
        x = raiseThenLower(rMidX - kWidth / 2, fMinX + kMargin, fMaxX - kWidth - kMargin);
        // In y-up coordinates rMaxY + kGap is above the region on screen, so that side is tried
        // first, with the other side as the fallback.
        y = fMaxY >= rMaxY + kHeight + kGap ? rMaxY + kGap : rMinY - kHeight - kGap;
    }
    return { x, raiseThenLower(y, fMinY + kMargin, fMaxY - kHeight - kMargin) };
}

} // namespace glimplet::RepeatedCapturePlacement
