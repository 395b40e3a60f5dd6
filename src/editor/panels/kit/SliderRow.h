#pragma once

#include "core/Binding.h"
#include "editor/panels/kit/BoundControl.h"

class QLabel;
class QSlider;

namespace glimplet {

// A titled slider over a closed range: the title and the value text on one line, the slider below. The
// slider is continuous (ten thousand steps over the range) and writes on every move; while the user drags
// it, a refresh updates the text but leaves the handle where the pointer holds it.
class SliderRow final : public BoundControl {
    Q_OBJECT
public:
    static constexpr int steps = 10000;

    SliderRow(const QString& title, bool percent, const QString& suffix, double lower, double upper,
        Binding<double> value, QWidget* parent = nullptr);

    void refresh() override;
    // The small look of rows set beside another control: caption-sized texts, a smaller slider.
    void makeCompact();

    QSlider* slider() const { return m_slider; }
    QString valueText() const;
    // The value a slider position stands for, and the position that shows a value (clamped to the range).
    double valueAt(int position) const;
    int positionOf(double value) const;

private:
    Binding<double> m_value;
    bool m_percent;
    QString m_suffix;
    double m_lower;
    double m_upper;
    QLabel* m_title = nullptr;
    QLabel* m_text = nullptr;
    QSlider* m_slider = nullptr;
};

} // namespace glimplet
