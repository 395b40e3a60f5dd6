#pragma once

#include <QRectF>
#include <QSize>
#include <optional>

namespace glimplet {

// The area the user confirmed in the area selector.
struct AreaSelection {
    quint32 displayID = 0;
    // Points, origin at the display's top-left corner.
    QRectF sourceRect;
    // The exact size in pixels the user typed, when they typed one.
    std::optional<QSize> outputPixelSize;

    friend bool operator==(const AreaSelection&, const AreaSelection&) = default;
};

} // namespace glimplet
