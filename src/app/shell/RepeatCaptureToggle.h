#pragma once

#include "app/shell/CaptureOptionToggle.h"

namespace glimplet {

class AppSettings;

// "Multishot": repeated captures of the same area, window or display.
class RepeatCaptureToggle : public CaptureOptionToggle {
    Q_OBJECT
public:
    explicit RepeatCaptureToggle(AppSettings& settings, QWidget* parent = nullptr);

private:
    AppSettings& m_settings;
};

} // namespace glimplet
