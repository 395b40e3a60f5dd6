/*
 * Cuts an image wider or taller than 2304 pixels into a grid of 2048-pixel cells, each scanned
 * with a 128-pixel border, and decides which cell owns a found box. For example, an image 3000
 * wide gives cells at x 0 and x 2048; the second cell is 952 wide and its cut runs from 1920 to
 * 3000.
 */
#include "editor/model/redaction/RedactionTiling.h"

namespace glimplet {

bool RedactionTiling::needsTiles(QSize imageSize)
{
    return imageSize.width() > kThreshold || imageSize.height() > kThreshold;
}

QList<RedactionTile> RedactionTiling::tiles(QSize imageSize)
{
    const QRect image(QPoint(0, 0), imageSize);
    QList<RedactionTile> made;
    for (int y = 0; y < imageSize.height(); y += kCellSide) {
        for (int x = 0; x < imageSize.width(); x += kCellSide) {
            const QRect cell = QRect(x, y, kCellSide, kCellSide).intersected(image);
            const QRect cut = cell.adjusted(-kOverlap, -kOverlap, kOverlap, kOverlap).intersected(image);
            made.append({ cell, cut });
        }
    }
    return made;
}

bool RedactionTiling::cellOwns(const QRect& cell, const QRectF& pixelBox)
{
    const QPointF centre = pixelBox.center();
    return centre.x() >= cell.x() && centre.x() < cell.x() + cell.width() && centre.y() >= cell.y()
        && centre.y() < cell.y() + cell.height();
}

} // namespace glimplet
