#pragma once

#include "platform/x11/DisplayLocator.h"

#include <functional>
#include <utility>

namespace glimplet {

// Displays that the test lists (most read them from their fake screen source) and a pointer it moves.
class FakeDisplayLocator final : public DisplayLocator {
public:
    explicit FakeDisplayLocator(std::function<std::vector<ShareableDisplay>()> displays)
        : m_displays(std::move(displays))
    { }

    std::vector<ShareableDisplay> displays() const override { return m_displays(); }
    QPointF pointerLocation() const override { return pointer; }

    QPointF pointer { 10, 10 };

private:
    std::function<std::vector<ShareableDisplay>()> m_displays;
};

} // namespace glimplet
