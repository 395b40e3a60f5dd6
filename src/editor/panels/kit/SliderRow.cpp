/*
 * Builds a titled slider row and maps between the slider's integer positions 0 to steps and the
 * bound value's closed range. A slider move writes valueAt(position) through the binding at once.
 * refresh reads the binding back and rewrites the text. Unless the handle is held, it also moves
 * the handle to positionOf(value), with the slider's signals blocked so that this move does not
 * write the value again.
 */
#include "editor/panels/kit/SliderRow.h"

#include "editor/panels/kit/InspectorFonts.h"
#include "editor/panels/kit/SliderValueText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace glimplet {

SliderRow::SliderRow(const QString& title, bool percent, const QString& suffix, double lower, double upper,
    Binding<double> value, QWidget* parent)
    : BoundControl(parent)
    , m_value(std::move(value))
    , m_percent(percent)
    , m_suffix(suffix)
    , m_lower(lower)
    , m_upper(upper)
{
    setObjectName(title);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    auto* line = new QHBoxLayout;
    m_title = new QLabel(title);
    line->addWidget(m_title);
    line->addStretch(1);
    m_text = new QLabel;
    m_text->setFont(InspectorFonts::digits());
    m_text->setForegroundRole(QPalette::PlaceholderText);
    line->addWidget(m_text);
    stack->addLayout(line);
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setRange(0, steps);
    m_slider->setAccessibleName(title);
    stack->addWidget(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) { m_value.set(valueAt(position)); });
    refresh();
}

// Linear mapping, e.g. lower -0.5, upper 0.5, position 2500 gives -0.5 + 1.0 × 2500 / 10000 =
// -0.25. A position at or past steps returns upper exactly rather than a rounded sum, and a
// negative position clamps to lower.
double SliderRow::valueAt(int position) const
{
    if (position >= steps)
        return m_upper;
    return m_lower + (m_upper - m_lower) * double(std::max(position, 0)) / steps;
}

int SliderRow::positionOf(double value) const
{
    // An empty or inverted range, or a NaN or infinite value, maps to position 0 instead of
    // dividing by a zero or negative span.
    if (!(m_upper > m_lower) || !std::isfinite(value))
        return 0;
    return int(std::lround(std::clamp((value - m_lower) / (m_upper - m_lower), 0.0, 1.0) * steps));
}

void SliderRow::refresh()
{
    const double value = m_value.get();
    m_text->setText(sliderValueText(value, m_percent, m_suffix));
    // While the user holds the handle, moving it here would fight the pointer, so only the text
    // follows.
    if (m_slider->isSliderDown())
        return;
    // Without the blocker, setValue would emit valueChanged and write the rounded position's value
    // back over the exact bound value.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(positionOf(value));
}

void SliderRow::makeCompact()
{
    // Title and value in the caption size, the title secondary, the slider small and closer.
    m_title->setFont(InspectorFonts::caption());
    m_title->setForegroundRole(QPalette::PlaceholderText);
    QFont digits = InspectorFonts::digits();
    digits.setPixelSize(InspectorFonts::caption().pixelSize());
    m_text->setFont(digits);
    layout()->setSpacing(3);
    m_slider->setFixedHeight(16);
}

QString SliderRow::valueText() const
{
    return m_text->text();
}

} // namespace glimplet
