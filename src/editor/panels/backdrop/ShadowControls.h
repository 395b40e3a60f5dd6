#pragma once

#include "core/Binding.h"
#include "editor/model/ScreenshotShadow.h"
#include "editor/panels/kit/BoundControl.h"

#include <vector>

class QBoxLayout;

namespace glimplet {

class ColorStopEditor;
class ColorWell;
class SegmentedControl;
class ShadowPositionPad;
class SliderRow;
class Switch;

// The pad beside its three sliders when both fit the width, else the pad above them; decided again on
// every resize.
class ShadowStrengthBlock final : public QWidget {
    Q_OBJECT
public:
    // The narrowest the sliders may be beside the pad.
    static constexpr int minimumSliderWidth = 110;

    ShadowStrengthBlock(
        ShadowPositionPad* pad, const std::vector<SliderRow*>& sliders, QWidget* parent = nullptr);
    bool isWide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QBoxLayout* m_layout = nullptr;
    int m_padWidth = 0;
};

// The drop shadow's controls in the backdrop section: the "Shadow" switch and, while it is on, the style,
// its colour or colour stops, the position pad and the opacity, blur and spread. Turning the shadow off
// only hides them, so turning it on again brings the same shadow back.
class ShadowControls final : public BoundControl {
    Q_OBJECT
public:
    explicit ShadowControls(Binding<ScreenshotShadow> shadow, QWidget* parent = nullptr);

    void refresh() override;

    Switch* toggle() const { return m_switch; }
    QWidget* details() const { return m_details; }
    ColorWell* colorWell() const { return m_color; }
    ColorStopEditor* stopEditor() const { return m_stops; }
    ShadowPositionPad* pad() const { return m_pad; }
    ShadowStrengthBlock* strengthBlock() const { return m_strength; }

private:
    Binding<ScreenshotShadow> m_shadow;
    std::vector<BoundControl*> m_controls;
    Switch* m_switch = nullptr;
    QWidget* m_details = nullptr;
    ColorWell* m_color = nullptr;
    ColorStopEditor* m_stops = nullptr;
    ShadowPositionPad* m_pad = nullptr;
    ShadowStrengthBlock* m_strength = nullptr;
};

} // namespace glimplet
