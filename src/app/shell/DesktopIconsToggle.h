#pragma once

#include <QCheckBox>

namespace glimplet {

class AppSettings;

// A small switch "Hide desktop icons", bound both ways to the setting.
class DesktopIconsToggle : public QCheckBox {
    Q_OBJECT
public:
    explicit DesktopIconsToggle(AppSettings& settings, QWidget* parent = nullptr);

private:
    AppSettings& m_settings;
};

} // namespace glimplet
