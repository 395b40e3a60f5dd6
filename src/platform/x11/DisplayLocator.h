#pragma once

#include "platform/x11/ShareableContent.h"

#include <QPointF>
#include <vector>

namespace glimplet {

// Where the displays are and where the mouse pointer is, as the screens show them at the moment of asking.
// X11DisplayLocator reads the running server; tests put fakes in.
class DisplayLocator {
public:
    virtual ~DisplayLocator() = default;
    // The connected displays as the screens show them (not the shareable content): where panels can go.
    virtual std::vector<ShareableDisplay> displays() const = 0;
    // The mouse pointer in global points.
    virtual QPointF pointerLocation() const = 0;
};

} // namespace glimplet
