/*
 * Binds the Multishot toggle to the repeat-capture setting: a click flips the setting through the
 * callback, and the setting's change signal sets the shown state, so a change made anywhere else
 * in the program appears here too.
 */
#include "app/shell/RepeatCaptureToggle.h"

#include "core/AppSettings.h"
#include "platform/icons/Icons.h"

namespace glimplet {

RepeatCaptureToggle::RepeatCaptureToggle(AppSettings& settings, QWidget* parent)
    : CaptureOptionToggle(QStringLiteral("Multishot"), Icons::symbol("rectangle.on.rectangle"),
        settings.repeatCaptureEnabled(),
        [&settings] { settings.setRepeatCaptureEnabled(!settings.repeatCaptureEnabled()); }, parent)
    , m_settings(settings)
{
    setToolTip(QStringLiteral("Keep the same area, window, or display for multiple screenshots. This "
                              "doesn\u2019t affect scrolling captures or GIF recordings."));
    connect(&settings, &AppSettings::repeatCaptureEnabledChanged, this,
        [this] { setIsOn(m_settings.repeatCaptureEnabled()); });
}

} // namespace glimplet
