#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QVariantAnimation;

namespace glimplet {

// The first-run bubble (238 × 82) under the tray icon: a pulsing ring with an arrow pointing up at the icon,
// and the button "Glimplet lives here". The button only reports; the host closes the bubble.
class MenuBarIntroductionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 238;
    static constexpr int kHeight = 82;
    static constexpr int kPulseMilliseconds = 1050;

    // The ring at `progress` (0 to 1) through one pulse cycle, after the cycle's easing.
    struct Ring {
        double diameter = 0;
        double opacity = 0;
        friend bool operator==(const Ring&, const Ring&) = default;
    };
    static Ring ringAt(double progress);

    explicit MenuBarIntroductionView(std::function<void()> onStart, QWidget* parent = nullptr);
    ~MenuBarIntroductionView() override;

    bool pulsing() const { return m_pulsing; }
    QPushButton* startButton() const { return m_button; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Beacon;

    std::function<void()> m_onStart;
    bool m_pulsing = false;
    Beacon* m_beacon = nullptr;
    QPushButton* m_button = nullptr;
    QVariantAnimation* m_pulse = nullptr;
};

} // namespace glimplet
