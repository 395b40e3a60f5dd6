#pragma once

#include "app/shell/CaptureOptionToggle.h"

namespace glimplet {

class AppSettings;

// "Timer" / "Timer 5s": turns the countdown before every capture on and off. The length is chosen in the
// settings window.
class CaptureTimerToggle : public CaptureOptionToggle {
    Q_OBJECT
public:
    explicit CaptureTimerToggle(AppSettings& settings, QWidget* parent = nullptr);

    static QString titleFor(const AppSettings& settings);
    static QString toolTipFor(const AppSettings& settings);

private:
    void refresh();
    AppSettings& m_settings;
};

} // namespace glimplet
