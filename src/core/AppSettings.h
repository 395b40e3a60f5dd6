#pragma once

#include <QObject>
#include <QString>

namespace glimplet {

class UserDefaults;

// The user's settings, one instance for the whole run. Every assignment is published to observers first
// and then written to the user defaults, also when the value does not change.
class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(double shelfDuration READ shelfDuration WRITE setShelfDuration NOTIFY shelfDurationChanged)
    Q_PROPERTY(bool hideDesktopIconsInCaptures READ hideDesktopIconsInCaptures WRITE
            setHideDesktopIconsInCaptures NOTIFY hideDesktopIconsInCapturesChanged)
    Q_PROPERTY(bool captureTimerEnabled READ captureTimerEnabled WRITE setCaptureTimerEnabled NOTIFY
            captureTimerEnabledChanged)
    Q_PROPERTY(int captureTimerSeconds READ captureTimerSeconds WRITE setCaptureTimerSeconds NOTIFY
            captureTimerSecondsChanged)
    Q_PROPERTY(bool repeatCaptureEnabled READ repeatCaptureEnabled WRITE setRepeatCaptureEnabled NOTIFY
            repeatCaptureEnabledChanged)
    Q_PROPERTY(bool confirmPrecisionSelection READ confirmPrecisionSelection WRITE
            setConfirmPrecisionSelection NOTIFY confirmPrecisionSelectionChanged)
    Q_PROPERTY(QString exportDirectoryPath READ exportDirectoryPath WRITE setExportDirectoryPath NOTIFY
            exportDirectoryPathChanged)

public:
    static constexpr double kDefaultShelfDuration = 8.0;
    // A stored duration beyond an hour can only come from a hand-edited file; an hour keeps the shelf's
    // countdown meaningful and its arithmetic within an int.
    static constexpr double kMaximumShelfDuration = 3600.0;
    static constexpr int kDefaultCaptureTimerSeconds = 3;

    // Only a file edited by hand holds a wild duration, and the shelf's countdown must survive it: a
    // negative number or one that is not finite reads as the default, a huge one as the cap.
    static double saneShelfDuration(double seconds);

    // Reads every setting from `defaults` and writes nothing.
    explicit AppSettings(UserDefaults& defaults, QObject* parent = nullptr);

    UserDefaults& defaults() const { return m_defaults; }

    double shelfDuration() const { return m_shelfDuration; }
    bool hideDesktopIconsInCaptures() const { return m_hideDesktopIconsInCaptures; }
    bool captureTimerEnabled() const { return m_captureTimerEnabled; }
    int captureTimerSeconds() const { return m_captureTimerSeconds; }
    bool repeatCaptureEnabled() const { return m_repeatCaptureEnabled; }
    bool confirmPrecisionSelection() const { return m_confirmPrecisionSelection; }
    QString exportDirectoryPath() const { return m_exportDirectoryPath; }

    void setShelfDuration(double seconds);
    void setHideDesktopIconsInCaptures(bool hide);
    void setCaptureTimerEnabled(bool enabled);
    // Any integer is stored as given; only 3, 5 and 10 survive the next start.
    void setCaptureTimerSeconds(int seconds);
    void setRepeatCaptureEnabled(bool enabled);
    void setConfirmPrecisionSelection(bool confirm);
    void setExportDirectoryPath(const QString& path);

    // The folder proposed when nothing is stored: the user's Desktop.
    static QString desktopPath();

Q_SIGNALS:
    void shelfDurationChanged();
    void hideDesktopIconsInCapturesChanged();
    void captureTimerEnabledChanged();
    void captureTimerSecondsChanged();
    void repeatCaptureEnabledChanged();
    void confirmPrecisionSelectionChanged();
    void exportDirectoryPathChanged();

private:
    void persistExportDirectoryPath();

    UserDefaults& m_defaults;
    double m_shelfDuration = kDefaultShelfDuration;
    bool m_hideDesktopIconsInCaptures = false;
    bool m_captureTimerEnabled = false;
    int m_captureTimerSeconds = kDefaultCaptureTimerSeconds;
    bool m_repeatCaptureEnabled = false;
    bool m_confirmPrecisionSelection = false;
    QString m_exportDirectoryPath;
};

} // namespace glimplet
