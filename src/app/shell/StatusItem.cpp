/*
 * Wraps a QSystemTrayIcon that shows the current picture at an opacity and passes left clicks to
 * onClick. An optional pulse is a FrameLoop driven by the shared Timer. addPulse makes one faded
 * copy of the picture per frame, and each frameChanged shows the matching copy and records its
 * opacity as the alpha value. setImage remakes those copies while a pulse exists, and show starts
 * a pulse that was added before the icon was visible.
 */
#include "app/shell/StatusItem.h"

#include "platform/async/Timer.h"

#include <QEasingCurve>
#include <QSystemTrayIcon>

#include <algorithm>

namespace glimplet {

StatusItem::StatusItem(Timer& timer, QObject* parent)
    : QObject(parent)
    , m_timer(timer)
    , m_icon(new QSystemTrayIcon(this))
{
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is the plain click; context-menu and double clicks do not reach onClick.
        if (reason == QSystemTrayIcon::Trigger && onClick)
            onClick();
    });
}

StatusItem::~StatusItem() = default;

void StatusItem::show()
{
    m_icon->show();
    if (m_pulse && !m_pulse->isRunning())
        m_pulse->start();
}

void StatusItem::setImage(const MenuBarIconImage& image)
{
    m_image = image;
    if (m_pulse) {
        makePulseFrames();
        // The pulse's current frame is shown again so the new picture appears at once, at the
        // opacity the pulse has reached.
        showPulseFrame(m_pulse->currentFrame());
        return;
    }
    // At full opacity the picture is used as it is, with no faded copy made.
    m_icon->setIcon(m_alpha >= 1.0 ? image.icon : iconWithOpacity(image.icon, m_alpha));
}

void StatusItem::setToolTip(const QString& text)
{
    m_icon->setToolTip(text);
}

QString StatusItem::toolTip() const
{
    return m_icon->toolTip();
}

QRect StatusItem::geometry() const
{
    return m_icon->geometry();
}

void StatusItem::setAlphaValue(qreal alpha)
{
    m_alpha = alpha;
    m_icon->setIcon(alpha >= 1.0 ? m_image.icon : iconWithOpacity(m_image.icon, alpha));
}

qreal StatusItem::pulseOpacity(qreal progress)
{
    constexpr qreal faintest = 0.35;
    const qreal eased
        = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(std::clamp(progress, 0.0, 1.0));
    // Fades down over the first half of the eased cycle and back up over the second. Progress 0.25
    // eases to 0.125, giving 1 − 0.65 × 0.25 ≈ 0.84, and progress 0.5 gives 0.35.
    return eased < 0.5 ? 1 - (1 - faintest) * eased * 2 : faintest + (1 - faintest) * (eased - 0.5) * 2;
}

void StatusItem::makePulseFrames()
{
    m_pulseFrames.clear();
    for (int frame = 0; frame < pulseFrameCount; ++frame) {
        const qreal opacity = pulseOpacity(m_pulse->progressOf(frame));
        m_pulseFrames.append(opacity >= 1.0 ? m_image.icon : iconWithOpacity(m_image.icon, opacity));
    }
}

void StatusItem::showPulseFrame(int frame)
{
    // Frames can arrive before the copies exist or after removePulse has cleared them; those
    // frames are ignored.
    if (frame < 0 || frame >= m_pulseFrames.size())
        return;
    m_alpha = pulseOpacity(m_pulse->progressOf(frame));
    m_icon->setIcon(m_pulseFrames[frame]);
}

void StatusItem::addPulse()
{
    // Any earlier pulse is removed first, so only one loop drives the icon.
    removePulse();
    auto* pulse = new FrameLoop(m_timer, std::chrono::milliseconds(pulseDurationMs), pulseFrameCount, this);
    pulse->setObjectName(pulseKey);
    m_pulse = pulse;
    makePulseFrames();
    connect(pulse, &FrameLoop::frameChanged, this, &StatusItem::showPulseFrame);
    if (m_icon->isVisible())
        pulse->start();
}

void StatusItem::removePulse()
{
    if (m_pulse) {
        m_pulse->stop();
        m_pulse->deleteLater();
        m_pulse = nullptr;
    }
    m_pulseFrames.clear();
}

} // namespace glimplet
