/*
 * Lays out the four arrow style controls in a column and forwards refresh to each; every control
 * writes through a member of the one arrow binding.
 */
#include "editor/panels/sections/ArrowStyleControls.h"

#include "editor/panels/ColorBindings.h"
#include "editor/panels/kit/ColorWell.h"
#include "editor/panels/kit/RawSegments.h"
#include "editor/panels/kit/SliderRow.h"

#include <QVBoxLayout>

namespace glimplet {

ArrowStyleControls::ArrowStyleControls(Binding<ArrowLayer> arrow, QWidget* parent)
    : BoundControl(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    // The vector's order is the column's order from top to bottom.
    m_controls = {
        makeRawSegments(QStringLiteral("Start"), arrow.member(&ArrowLayer::startStyle)),
        makeRawSegments(QStringLiteral("End"), arrow.member(&ArrowLayer::endStyle)),
        new SliderRow(QStringLiteral("Weight"), false, QStringLiteral("px"), 3, 12,
            arrow.member(&ArrowLayer::lineWidth)),
        new ColorWell(QStringLiteral("Color"), true, layerColorBinding(arrow.member(&ArrowLayer::color))),
    };
    for (BoundControl* control : m_controls)
        stack->addWidget(control);
}

void ArrowStyleControls::refresh()
{
    // A refresh reaches every child, so all four follow the bound arrow together.
    for (BoundControl* control : m_controls)
        control->refresh();
}

} // namespace glimplet
