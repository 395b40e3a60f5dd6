#pragma once

#include "core/Binding.h"
#include "editor/model/ArrowLayer.h"
#include "editor/panels/kit/BoundControl.h"

#include <vector>

namespace glimplet {

// The four controls of an arrow's style, shared by the style of new arrows and the selected arrow's
// inspector: "Start" and "End" (Line, Arrow, Dot), "Weight" (3 to 12 px) and "Color" with opacity. Each
// writes the whole arrow back through the binding.
class ArrowStyleControls final : public BoundControl {
    Q_OBJECT
public:
    explicit ArrowStyleControls(Binding<ArrowLayer> arrow, QWidget* parent = nullptr);

    void refresh() override;

private:
    std::vector<BoundControl*> m_controls;
};

} // namespace glimplet
