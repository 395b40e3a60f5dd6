/*
 * Adds a moving accent line to a fixed-width toolbar button. One looping animation drives
 * m_scanOffset, and the hover, loading and completed flags decide whether the line shows and
 * whether it keeps moving. Entering restarts the sweep from the top. Leaving stops it unless work
 * is still running, and setLoading(false) stops it once the pointer has gone. paintLabel draws the
 * base label first and then the line at the offset that scanLineOffset reports.
 */
#include "editor/window/controls/ScanningTextIcon.h"

#include "platform/icons/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace glimplet {

ScanningTextIcon::ScanningTextIcon(QWidget* parent)
    : ToolbarButton(Icons::symbol("text.viewfinder"), 38, parent)
{
    // The animation is parented to the button, so it is deleted with it. Its values run from
    // restOffset to the mirror of restOffset, which is -7 to 7 with the header's constants.
    m_sweep = new QVariantAnimation(this);
    m_sweep->setStartValue(restOffset);
    m_sweep->setEndValue(-restOffset);
    m_sweep->setDuration(sweepMilliseconds);
    m_sweep->setEasingCurve(QEasingCurve::Linear);
    // Each animation step stores the offset and schedules a repaint; this is the only way the line
    // moves during a sweep.
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_scanOffset = value.toDouble();
        update();
    });
    // Back and forth for as long as it runs.
    connect(m_sweep, &QVariantAnimation::finished, this, [this] {
        // Flipping the direction and restarting makes the line run -7 to 7, then 7 back to -7, and
        // so on, until a leave or the end of loading calls stop().
        m_sweep->setDirection(m_sweep->direction() == QAbstractAnimation::Forward
                ? QAbstractAnimation::Backward
                : QAbstractAnimation::Forward);
        m_sweep->start();
    });
}

void ScanningTextIcon::setCompleted(bool completed)
{
    if (m_completed == completed)
        return;
    m_completed = completed;
    setSymbol(completed ? Icons::symbol("checkmark") : Icons::symbol("text.viewfinder"));
    update();
}

void ScanningTextIcon::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    // The work ended after the pointer had left: the line that kept sweeping stops and goes.
    if (!loading && !m_hover) {
        m_sweep->stop();
        m_scanOffset = restOffset;
    }
    update();
}

std::optional<double> ScanningTextIcon::scanLineOffset() const
{
    // The line is hidden once the work is completed, and while the button is neither hovered nor
    // loading. For example, loading without hover still shows the line at its last offset.
    if (m_completed || !(m_hover || m_loading))
        return std::nullopt;
    return m_scanOffset;
}

void ScanningTextIcon::enterEvent(QEnterEvent* event)
{
    ToolbarButton::enterEvent(event);
    m_hover = true;
    m_sweep->stop();
    // Without this, a reversed run left over from an earlier hover would start from the bottom.
    m_sweep->setDirection(QAbstractAnimation::Forward);
    m_scanOffset = restOffset;
    // With reduced motion the line rests where it starts instead of sweeping.
    if (!reducesMotion())
        m_sweep->start();
    update();
}

void ScanningTextIcon::leaveEvent(QEvent* event)
{
    ToolbarButton::leaveEvent(event);
    m_hover = false;
    // While the work runs the line keeps whatever motion it had.
    if (!m_loading) {
        m_sweep->stop();
        m_scanOffset = restOffset;
    }
    update();
}

void ScanningTextIcon::paintLabel(QPainter& painter, const QRectF& area, const QColor& foreground)
{
    ToolbarButton::paintLabel(painter, area, foreground);
    const std::optional<double> offset = scanLineOffset();
    if (!offset)
        return;
    const QPointF centre = area.center();
    const QRectF line(centre.x() - lineSize.width() / 2, centre.y() + *offset - lineSize.height() / 2,
        lineSize.width(), lineSize.height());
    QPainterPath capsule;
    capsule.addRoundedRect(line, lineSize.height() / 2, lineSize.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(capsule, palette().color(QPalette::Highlight));
    painter.restore();
}

} // namespace glimplet
