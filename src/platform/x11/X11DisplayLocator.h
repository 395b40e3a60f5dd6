#pragma once

#include "platform/x11/DisplayLocator.h"

namespace glimplet {

// The displays of the display registry and the pointer where Qt's cursor is.
class X11DisplayLocator final : public DisplayLocator {
public:
    std::vector<ShareableDisplay> displays() const override;
    QPointF pointerLocation() const override;
};

} // namespace glimplet
