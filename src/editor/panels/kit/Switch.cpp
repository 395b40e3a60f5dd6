/*
 * Paints a pill-shaped on/off knob and wraps it in a titled row bound to a bool. A click writes
 * the knob's new checked state through the binding, then refresh reads the binding back, so the
 * knob ends showing what the binding holds. refresh sets the knob with its signals blocked.
 */
#include "editor/panels/kit/Switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

namespace glimplet {

SwitchKnob::SwitchKnob(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SwitchKnob::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The one-pixel inset keeps the antialiased edge inside the widget, and a radius of half the
    // height gives round ends.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = track.height() / 2;
    QColor fill = isChecked() ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid);
    if (!isEnabled())
        fill.setAlphaF(0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    // The knob leaves 2 px on each side. With the 34×20 hint the track is 32×18, so the knob is 14
    // wide and sits at x 3 when off and x 33 - 2 - 14 = 17 when on.
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(240, 240, 240));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

Switch::Switch(const QString& title, Binding<bool> on, QWidget* parent)
    : BoundControl(parent)
    , m_on(std::move(on))
{
    setObjectName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(title));
    row->addStretch(1);
    m_knob = new SwitchKnob;
    m_knob->setAccessibleName(title);
    row->addWidget(m_knob);
    connect(m_knob, &QAbstractButton::clicked, this, [this] {
        m_on.set(m_knob->isChecked());
        // Re-reading after the write reverts the knob if the binding stored a different value than
        // the one clicked.
        refresh();
    });
    refresh();
}

void Switch::refresh()
{
    const QSignalBlocker blocker(m_knob);
    m_knob->setChecked(m_on.get());
}

void Switch::toggle()
{
    // Going through click() keeps a programmatic toggle on the same clicked path as the pointer; a
    // disabled switch ignores it.
    if (isEnabled())
        m_knob->click();
}

bool Switch::isShownOn() const
{
    return m_knob->isChecked();
}

} // namespace glimplet
