#pragma once

#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace glimplet {

// How the redaction scan cuts a large screenshot into bounded pieces, so that no single recognition sees
// more than a 2304-pixel square and a running scan can stop between pieces.
struct RedactionTile {
    QRect cell; // the grid square, clipped to the image
    QRect cut; // the cell grown by the overlap on every side, clipped to the image: what is scanned
    friend bool operator==(const RedactionTile&, const RedactionTile&) = default;
};

struct RedactionTiling {
    static constexpr int kThreshold = 2304; // wider or taller than this is scanned in tiles
    static constexpr int kCellSide = 2048;
    static constexpr int kOverlap = 128;

    static bool needsTiles(QSize imageSize);

    // The grid row by row from the top, each row from the left.
    static QList<RedactionTile> tiles(QSize imageSize);

    // Whether the cell owns a box found in an overlapping cut: the one whose square holds the box's centre,
    // counting the square's left and top edges in and its right and bottom edges out.
    static bool cellOwns(const QRect& cell, const QRectF& pixelBox);
};

} // namespace glimplet
