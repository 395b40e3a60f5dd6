#pragma once

#include "platform/async/Timer.h"

#include <QWidget>
#include <functional>

class QPushButton;

namespace glimplet {

class FrameLoop;

// The first-run bubble (238 × 82) under the tray icon: a pulsing ring with an arrow pointing up at the icon,
// and the button "Glimplet lives here". The button only reports; the host closes the bubble. The ring is
// drawn once per frame of its cycle and pulses for a few seconds each time the bubble is shown.
class MenuBarIntroductionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 238;
    static constexpr int kHeight = 82;
    static constexpr int kPulseMilliseconds = 1050;
    // About six frames a second; each frame repaints the ring's part of the bubble.
    static constexpr int kPulseFrames = 6;

    // The ring at `progress` (0 to 1) through one pulse cycle, after the cycle's easing.
    struct Ring {
        double diameter = 0;
        double opacity = 0;
        friend bool operator==(const Ring&, const Ring&) = default;
    };
    static Ring ringAt(double progress);

    MenuBarIntroductionView(std::function<void()> onStart, Timer& timer, QWidget* parent = nullptr);
    ~MenuBarIntroductionView() override;

    bool pulsing() const;
    FrameLoop* pulse() const { return m_pulse; }
    QPushButton* startButton() const { return m_button; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Beacon;

    std::function<void()> m_onStart;
    Beacon* m_beacon = nullptr;
    QPushButton* m_button = nullptr;
    FrameLoop* m_pulse = nullptr;
};

} // namespace glimplet
