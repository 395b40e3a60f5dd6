#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;

namespace glimplet {

class AppSettings;
class ElidedLabel;
class FilePanels;
class UsageAnalytics;

// One choice for how long the quick shelf stays up; 0 seconds keeps it until it is dismissed.
struct ShelfDurationChoice {
    QString label;
    double seconds = 0;
    friend bool operator==(const ShelfDurationChoice&, const ShelfDurationChoice&) = default;
};

// The content of the settings window: one form of eight sections that edits the shared settings and the
// usage-analytics consent in place. Every control writes the moment it changes; there is nothing to save.
// Main thread only.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize fixedSize { 470, 575 };

    // 5, 8, 10 and 30 seconds, and "Never".
    static QList<ShelfDurationChoice> defaultDurations();

    SettingsView(AppSettings& settings, UsageAnalytics& analytics, QList<ShelfDurationChoice> durations,
        FilePanels& panels, QWidget* parent = nullptr);
    ~SettingsView() override;

    // Asks for a folder (directories only, new folders allowed), starting at the current export folder;
    // a confirmed choice becomes the export folder, anything else changes nothing.
    void chooseExportFolder();

    // The global hot keys as the shortcut rows show them, in row order.
    static QList<std::pair<QString, QString>> shortcutRows();

private:
    QWidget* buildForm();
    void refresh();

    AppSettings& m_settings;
    UsageAnalytics& m_analytics;
    QList<ShelfDurationChoice> m_durations;
    FilePanels& m_panels;

    QCheckBox* m_analyticsToggle = nullptr;
    QComboBox* m_durationPicker = nullptr;
    QCheckBox* m_hideIconsToggle = nullptr;
    QCheckBox* m_timerToggle = nullptr;
    QComboBox* m_timerPicker = nullptr;
    QCheckBox* m_confirmToggle = nullptr;
    QCheckBox* m_repeatToggle = nullptr;
    ElidedLabel* m_exportFolder = nullptr;
};

} // namespace glimplet
