/*
 * Keeps the timer option button in step with the settings. The button's action only flips the
 * enabled setting, and a change to either setting calls refresh, which rebuilds the title, tooltip
 * and on state from the settings, so the button's face changes only through them.
 */
#include "app/shell/CaptureTimerToggle.h"

#include "core/AppSettings.h"
#include "platform/icons/Icons.h"

namespace glimplet {

// The action holds the settings object itself, so the settings must outlive this button.
CaptureTimerToggle::CaptureTimerToggle(AppSettings& settings, QWidget* parent)
    : CaptureOptionToggle(titleFor(settings), Icons::symbol("timer"), settings.captureTimerEnabled(),
        [&settings] { settings.setCaptureTimerEnabled(!settings.captureTimerEnabled()); }, parent)
    , m_settings(settings)
{
    setToolTip(toolTipFor(settings));
    connect(&settings, &AppSettings::captureTimerEnabledChanged, this, &CaptureTimerToggle::refresh);
    connect(&settings, &AppSettings::captureTimerSecondsChanged, this, &CaptureTimerToggle::refresh);
}

QString CaptureTimerToggle::titleFor(const AppSettings& settings)
{
    if (!settings.captureTimerEnabled())
        return QStringLiteral("Timer");
    // With the timer on and 5 seconds set, this gives "Timer 5s".
    return QStringLiteral("Timer %1s").arg(settings.captureTimerSeconds());
}

QString CaptureTimerToggle::toolTipFor(const AppSettings& settings)
{
    return settings.captureTimerEnabled() ? QStringLiteral("Countdown on for every capture")
                                          : QStringLiteral("Turn on countdown for every capture");
}

void CaptureTimerToggle::refresh()
{
    setTitle(titleFor(m_settings));
    setToolTip(toolTipFor(m_settings));
    setIsOn(m_settings.captureTimerEnabled());
}

} // namespace glimplet
