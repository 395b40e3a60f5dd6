#pragma once

#include <QList>
#include <QSize>

namespace glimplet {

// How an image is cut for text recognition. An image up to about a screen tall is read whole. A taller
// one (a scrolling capture) is read in bands as tall as a 16:9 screen as wide as the image, at least
// 1080 px, so the engine's time and memory grow with the image's length rather than its area, and a
// minimum text height means a fraction of what one screen shows, as for any other capture. Neighbouring
// bands overlap by at least a fifth of a band, more than any line of text is high, so every line lies
// whole in some band.
struct TextBands {
    struct Band {
        int top = 0;
        int height = 0;
        friend bool operator==(const Band&, const Band&) = default;
    };

    static constexpr int minimumBandHeight = 1080;
    static constexpr int overlapDivisor = 5;

    // Top to bottom; together they cover the image.
    QList<Band> bands;
    // The height that a minimum text height is a fraction of: the band height, or the image's own.
    int referenceHeight = 0;

    static TextBands forImage(QSize size);
};

} // namespace glimplet
