#pragma once

#include <QImage>
#include <QRectF>

namespace glimplet {

// One display offered by the display picker.
struct DisplaySelectionPreview {
    quint32 id = 0;
    // The display's bounds in global points, origin at the top left.
    QRectF bounds;
    // Null when the preview could not be taken.
    QImage image;
    // The number shown on the display's tile, counting from 1.
    int number = 0;

    friend bool operator==(const DisplaySelectionPreview&, const DisplaySelectionPreview&) = default;
};

} // namespace glimplet
