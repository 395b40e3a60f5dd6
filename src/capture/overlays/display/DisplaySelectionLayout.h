#pragma once

#include <QRectF>
#include <QSizeF>
#include <vector>

namespace glimplet {

// The display picker's arrangement: the displays' bounds scaled as a whole to fit a maximum size, in the
// arrangement's own points (origin at its top left, y down), one frame per display in the given order.
// Displays that overlap (mirrored ones) are put side by side, top edges aligned, first.
struct DisplaySelectionLayout {
    QSizeF size;
    std::vector<QRectF> frames;

    DisplaySelectionLayout() = default;
    // Small arrangements are enlarged up to the maximum size too. An arrangement without area has size
    // zero and no frames.
    DisplaySelectionLayout(const std::vector<QRectF>& frames, QSizeF maximumSize);

    // The largest arrangement a panel on a screen with `visibleSize` may show: at most 680 × 360, with
    // room for the panel's margins, title and button, and never below 1 × 1.
    static QSizeF maximumSize(QSizeF visibleSize);
    // The panel around this arrangement: 16 points on either side (280 wide at least), 92 points for the
    // title, the button and the spacing.
    QSizeF panelSize() const;
    // Where the tile of frame `index` goes: the frame less 5 points on every side, at least 1 × 1, centred.
    QRectF tileFrame(std::size_t index) const;

    friend bool operator==(const DisplaySelectionLayout&, const DisplaySelectionLayout&) = default;
};

} // namespace glimplet
