#pragma once

#include "app/shell/FrameLoop.h"
#include "app/shell/MenuBarIcon.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QSystemTrayIcon;

namespace glimplet {

class Timer;

// The program's icon in the desktop's tray: its picture, tooltip and click, and the pulse that points
// new users to it.
class StatusItem final : public QObject {
    Q_OBJECT
public:
    static inline const QString pulseKey = QStringLiteral("Glimplet.firstUsePulse");
    static constexpr int pulseDurationMs = 1150;
    // About five frames a second. Each frame sets a tray icon, which the icon's window repaints: under
    // X that costs about half a millisecond of CPU, so the rate is what the pulse costs while it runs.
    static constexpr int pulseFrameCount = 6;

    explicit StatusItem(Timer& timer, QObject* parent = nullptr);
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

    // Opacity 1 → 0.35 → 1 over 1.15 s, eased in and out, over and over once the icon is shown. The
    // faded icons are made once per picture and shown in turn.
    void addPulse();
    void removePulse();
    // The pulse, or null; its object name is pulseKey.
    FrameLoop* pulse() const { return m_pulse; }
    qreal alphaValue() const { return m_alpha; }
    void setAlphaValue(qreal alpha);
    // The icon's opacity at `progress` (0 to 1) through one pulse cycle.
    static qreal pulseOpacity(qreal progress);

private:
    void showPulseFrame(int frame);
    void makePulseFrames();

    Timer& m_timer;
    QSystemTrayIcon* m_icon = nullptr;
    MenuBarIconImage m_image;
    QPointer<FrameLoop> m_pulse;
    QList<QIcon> m_pulseFrames;
    qreal m_alpha = 1.0;
};

} // namespace glimplet
