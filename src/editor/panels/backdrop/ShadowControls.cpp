/*
 * Lays out the drop-shadow controls and keeps them in step with one ScreenshotShadow binding. Most
 * children get a member binding into one field of the shadow, and each bound child is collected in
 * m_controls so refresh can forward to all of them before deciding visibility: the details hide
 * while the shadow is off, and the colour well and stop editor swap depending on whether the style
 * is gradient. ShadowStrengthBlock is a box layout that switches on each resize between the pad
 * above the sliders and the pad beside them.
 */
#include "editor/panels/backdrop/ShadowControls.h"

#include "editor/panels/ColorBindings.h"
#include "editor/panels/kit/ColorStopEditor.h"
#include "editor/panels/kit/ColorWell.h"
#include "editor/panels/kit/RawSegments.h"
#include "editor/panels/kit/ShadowPositionPad.h"
#include "editor/panels/kit/SliderRow.h"
#include "editor/panels/kit/Switch.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace glimplet {

ShadowStrengthBlock::ShadowStrengthBlock(
    ShadowPositionPad* pad, const std::vector<SliderRow*>& sliders, QWidget* parent)
    : QWidget(parent)
    , m_padWidth(pad->width())
{
    setObjectName(QStringLiteral("shadowStrength"));
    // Starts stacked; the first resize switches to side by side if the width allows.
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    m_layout->addWidget(pad, 0, Qt::AlignTop | Qt::AlignLeft);
    auto* column = new QVBoxLayout;
    column->setSpacing(12);
    for (SliderRow* slider : sliders)
        column->addWidget(slider);
    // The stretch keeps the sliders at the top when the pad beside them is taller.
    column->addStretch(1);
    m_layout->addLayout(column, 1);
}

bool ShadowStrengthBlock::isWide() const
{
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void ShadowStrengthBlock::arrange(int width)
{
    // Example: a pad 104 pixels wide with 12 pixels of spacing goes beside the sliders only at
    // widths of 104 + 12 + 110 = 226 or more.
    const bool wide = width >= m_padWidth + m_layout->spacing() + minimumSliderWidth;
    m_layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void ShadowStrengthBlock::resizeEvent(QResizeEvent* event)
{
    // The direction is set before the base handler so the layout lays out again with the new
    // orientation.
    arrange(event->size().width());
    QWidget::resizeEvent(event);
}

ShadowControls::ShadowControls(Binding<ScreenshotShadow> shadow, QWidget* parent)
    : BoundControl(parent)
    , m_shadow(shadow)
{
    setObjectName(QStringLiteral("shadowControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(11);
    // The switch sits outside m_details so it stays visible, and usable, while the shadow is off.
    m_switch = new Switch(QStringLiteral("Shadow"), shadow.member(&ScreenshotShadow::isEnabled));
    m_controls.push_back(m_switch);
    column->addWidget(m_switch);

    m_details = new QWidget;
    auto* rows = new QVBoxLayout(m_details);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(11);
    auto* style = makeRawSegments<ShadowStyle>(QString(), shadow.member(&ScreenshotShadow::style));
    style->setObjectName(QStringLiteral("shadowStyle"));
    m_color = new ColorWell(
        QStringLiteral("Color"), false, layerColorBinding(shadow.member(&ScreenshotShadow::color)));
    m_color->setObjectName(QStringLiteral("shadowColor"));
    m_stops = new ColorStopEditor(shadow.member(&ScreenshotShadow::gradientStops), 8, 14);
    m_stops->setObjectName(QStringLiteral("shadowStops"));
    // The pad takes the whole shadow binding rather than a single member.
    m_pad = new ShadowPositionPad(shadow, 104, 50);
    std::vector<SliderRow*> sliders {
        new SliderRow(QStringLiteral("Opacity"), true, QStringLiteral("%"), 0, 1,
            shadow.member(&ScreenshotShadow::opacity)),
        new SliderRow(
            QStringLiteral("Blur"), false, QString(), 0, 60, shadow.member(&ScreenshotShadow::radius)),
        new SliderRow(
            QStringLiteral("Spread"), false, QString(), 0, 60, shadow.member(&ScreenshotShadow::spread)),
    };
    for (SliderRow* slider : sliders)
        slider->makeCompact();
    // The pad and sliders are reparented into the block but are still refreshed individually
    // through m_controls.
    m_strength = new ShadowStrengthBlock(m_pad, sliders);
    rows->addWidget(style);
    rows->addWidget(m_color);
    rows->addWidget(m_stops);
    rows->addWidget(m_strength);
    column->addWidget(m_details);
    // The strength block itself is not a BoundControl, so its pad and sliders are listed here one
    // by one.
    m_controls.insert(m_controls.end(), { style, m_color, m_stops, m_pad });
    m_controls.insert(m_controls.end(), sliders.begin(), sliders.end());
    refresh();
}

void ShadowControls::refresh()
{
    // Children refresh first so hidden controls already hold current values when they become
    // visible again.
    for (BoundControl* control : m_controls)
        control->refresh();
    // The shadow is read once, and visibility is decided only from this copy.
    const ScreenshotShadow shadow = m_shadow.get();
    m_details->setVisible(shadow.isEnabled);
    const bool gradient = shadow.style == ShadowStyle::gradient;
    m_color->setVisible(!gradient);
    m_stops->setVisible(gradient);
}

} // namespace glimplet
