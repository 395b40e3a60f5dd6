#pragma once

#include "core/Binding.h"
#include "editor/model/ScreenshotShadow.h"

#include <QPointF>
#include <QString>

namespace glimplet {

// The arithmetic of the shadow position pad: a square `side` wide whose centre is offset 0 and whose
// reach, 18 pixels short of each edge, is ±`range`. A pointer below the centre gives a positive offsetY.
class ShadowPadModel {
public:
    ShadowPadModel(Binding<ScreenshotShadow> shadow, double side, double range);

    double side() const { return m_side; }
    double range() const { return m_range; }
    double centre() const { return m_side / 2; }
    // Pixels per offset unit.
    double scale() const { return (m_side / 2 - 18) / m_range; }
    // Where the shadow's offset shows in the pad, relative to its centre.
    QPointF shownOffset(const ScreenshotShadow& shadow) const;

    // Puts the shadow under `pointer` (pad coordinates): offsetX is written, then offsetY, each clamped.
    void moveShadow(QPointF pointer);
    // Both offsets to 0, in two writes.
    void centerShadow();

    // "X 12  Y -3": the offsets as whole numbers, fractions dropped.
    static QString readout(const ScreenshotShadow& shadow);

private:
    Binding<ScreenshotShadow> m_shadow;
    double m_side;
    double m_range;
};

} // namespace glimplet
