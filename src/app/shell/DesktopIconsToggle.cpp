/*
 * Binds a small check box to the hide-desktop-icons setting both ways: a click writes the setting,
 * and a change of the setting sets the box.
 */
#include "app/shell/DesktopIconsToggle.h"

#include "core/AppSettings.h"
#include "platform/icons/Icons.h"

namespace glimplet {

DesktopIconsToggle::DesktopIconsToggle(AppSettings& settings, QWidget* parent)
    : QCheckBox(QStringLiteral("Hide desktop icons"), parent)
    , m_settings(settings)
{
    setIcon(Icons::icon(QStringLiteral("desktopcomputer")));
    setIconSize({ 12, 12 });
    QFont caption = font();
    caption.setPixelSize(11);
    setFont(caption);
    setAttribute(Qt::WA_MacMiniSize);
    setFocusPolicy(Qt::NoFocus);
    setChecked(settings.hideDesktopIconsInCaptures());
    // Writing only on a difference ends the round trip. The setting's change signal calls
    // setChecked with the value just written, and that does not emit toggled again.
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (m_settings.hideDesktopIconsInCaptures() != on)
            m_settings.setHideDesktopIconsInCaptures(on);
    });
    connect(&settings, &AppSettings::hideDesktopIconsInCapturesChanged, this,
        [this] { setChecked(m_settings.hideDesktopIconsInCaptures()); });
}

} // namespace glimplet
