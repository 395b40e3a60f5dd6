#pragma once

#include "app/shell/MenuBarIcon.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariantAnimation>

#include <functional>

class QSystemTrayIcon;

namespace glimplet {

// The program's icon in the desktop's tray: its picture, tooltip and click, and the pulse that points
// new users to it.
class StatusItem final : public QObject {
    Q_OBJECT
public:
    static inline const QString pulseKey = QStringLiteral("Glimplet.firstUsePulse");
    static constexpr int pulseDurationMs = 1150;

    explicit StatusItem(QObject* parent = nullptr);
    ~StatusItem() override;

    void show();
    QSystemTrayIcon* systemTrayIcon() const { return m_icon; }

    void setImage(const MenuBarIconImage& image);
    const MenuBarIconImage& image() const { return m_image; }
    void setToolTip(const QString& text);
    QString toolTip() const;

    // Runs on a left click only.
    std::function<void()> onClick;

    // Where the icon is on screen; empty while the tray host has not placed it.
    QRect geometry() const;

    // Opacity 1 → 0.35 → 1 over 1.15 s, eased in and out, without end.
    void addPulse();
    void removePulse();
    // The running pulse, or null; its object name is pulseKey.
    QVariantAnimation* pulse() const { return m_pulse; }
    qreal alphaValue() const { return m_alpha; }
    void setAlphaValue(qreal alpha);

private:
    QSystemTrayIcon* m_icon = nullptr;
    MenuBarIconImage m_image;
    QPointer<QVariantAnimation> m_pulse;
    qreal m_alpha = 1.0;
};

} // namespace glimplet
