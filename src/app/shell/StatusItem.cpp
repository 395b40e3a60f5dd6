#include "app/shell/StatusItem.h"

#include <QEasingCurve>
#include <QSystemTrayIcon>
#include <QVariantAnimation>

namespace glimplet {

StatusItem::StatusItem(QObject* parent)
    : QObject(parent)
    , m_icon(new QSystemTrayIcon(this))
{
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && onClick)
            onClick();
    });
}

StatusItem::~StatusItem() = default;

void StatusItem::show()
{
    m_icon->show();
}

void StatusItem::setImage(const MenuBarIconImage& image)
{
    m_image = image;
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

void StatusItem::addPulse()
{
    removePulse();
    auto* pulse = new QVariantAnimation(this);
    pulse->setObjectName(pulseKey);
    pulse->setDuration(pulseDurationMs);
    pulse->setStartValue(1.0);
    pulse->setKeyValueAt(0.5, 0.35);
    pulse->setEndValue(1.0);
    pulse->setEasingCurve(QEasingCurve::InOutQuad);
    pulse->setLoopCount(-1);
    connect(pulse, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setAlphaValue(value.toReal()); });
    m_pulse = pulse;
    pulse->start();
}

void StatusItem::removePulse()
{
    if (m_pulse) {
        m_pulse->stop();
        m_pulse->deleteLater();
        m_pulse = nullptr;
    }
}

} // namespace glimplet
