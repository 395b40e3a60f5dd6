/*
 * Loads every setting from the user defaults store once, at construction, and checks stored values
 * so that bad data falls back to a default. After that, each setter assigns its field, emits the
 * matching change signal, and writes the value back under the same key. The strings in the
 * anonymous namespace are the names in the store, so renaming one leaves the value saved under the
 * old name unread.
 */
#include "core/AppSettings.h"

#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace glimplet {

namespace {

// Each key is used both for reading in the constructor and for writing in the matching setter.
const QString kShelfDuration = QStringLiteral("shelfDuration");
const QString kHideDesktopIconsInCaptures = QStringLiteral("hideDesktopIconsInCaptures");
const QString kCaptureTimerEnabled = QStringLiteral("captureTimerEnabled");
const QString kCaptureTimerSeconds = QStringLiteral("captureTimerSeconds");
const QString kRepeatCaptureEnabled = QStringLiteral("repeatCaptureEnabled");
const QString kConfirmPrecisionSelection = QStringLiteral("confirmPrecisionSelection");
const QString kExportDirectoryPath = QStringLiteral("exportDirectoryPath");

} // namespace

AppSettings::AppSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    // If the key is absent, the member initialiser of 8.0 is kept; only a value that is present
    // goes through saneShelfDuration.
    if (m_defaults.contains(kShelfDuration))
        m_shelfDuration = saneShelfDuration(m_defaults.doubleValue(kShelfDuration));
    m_hideDesktopIconsInCaptures = m_defaults.boolValue(kHideDesktopIconsInCaptures);
    m_captureTimerEnabled = m_defaults.boolValue(kCaptureTimerEnabled);
    const qint64 timerSeconds = m_defaults.integer(kCaptureTimerSeconds);
    // Only 3, 5 and 10 are accepted: a stored 7, or a missing key, gives
    // kDefaultCaptureTimerSeconds.
    m_captureTimerSeconds = timerSeconds == 3 || timerSeconds == 5 || timerSeconds == 10
        ? static_cast<int>(timerSeconds)
        : kDefaultCaptureTimerSeconds;
    m_repeatCaptureEnabled = m_defaults.boolValue(kRepeatCaptureEnabled);
    m_confirmPrecisionSelection = m_defaults.boolValue(kConfirmPrecisionSelection);
    // Only a stored string is a folder; a number stored by mistake is not turned into a path.
    const auto storedPath = m_defaults.object(kExportDirectoryPath);
    // A missing key or a value of another type gives the Desktop; a stored string, even an empty
    // one, is kept as it is.
    m_exportDirectoryPath
        = storedPath && storedPath->typeId() == QMetaType::QString ? storedPath->toString() : desktopPath();
}

double AppSettings::saneShelfDuration(double seconds)
{
    // A negative count would otherwise turn into "stays open", which nobody chose.
    if (!std::isfinite(seconds) || seconds < 0)
        return kDefaultShelfDuration;
    // Worked values: NaN or -1 give 8, 0 stays 0, 90 stays 90, and 7200 becomes 3600.
    return std::min(seconds, kMaximumShelfDuration);
}

QString AppSettings::desktopPath()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation);
    // Qt always names one on Linux (the XDG user folder, else ~/Desktop); home is the last resort.
    return locations.isEmpty() ? QDir::homePath() : locations.first();
}

void AppSettings::setShelfDuration(double seconds)
{
    // The value is not passed through saneShelfDuration here; a value out of range lasts until the
    // next start reads it back and corrects it.
    m_shelfDuration = seconds;
    // The signal fires before the write, and observers that read the getter already see the new
    // value.
    Q_EMIT shelfDurationChanged();
    m_defaults.setDouble(kShelfDuration, m_shelfDuration);
}

void AppSettings::setHideDesktopIconsInCaptures(bool hide)
{
    m_hideDesktopIconsInCaptures = hide;
    Q_EMIT hideDesktopIconsInCapturesChanged();
    m_defaults.setBool(kHideDesktopIconsInCaptures, m_hideDesktopIconsInCaptures);
}

void AppSettings::setCaptureTimerEnabled(bool enabled)
{
    m_captureTimerEnabled = enabled;
    Q_EMIT captureTimerEnabledChanged();
    m_defaults.setBool(kCaptureTimerEnabled, m_captureTimerEnabled);
}

void AppSettings::setCaptureTimerSeconds(int seconds)
{
    m_captureTimerSeconds = seconds;
    Q_EMIT captureTimerSecondsChanged();
    // Stored without checking; the constructor replaces anything other than 3, 5 or 10 on the next
    // start.
    m_defaults.setInteger(kCaptureTimerSeconds, m_captureTimerSeconds);
}

void AppSettings::setRepeatCaptureEnabled(bool enabled)
{
    m_repeatCaptureEnabled = enabled;
    Q_EMIT repeatCaptureEnabledChanged();
    m_defaults.setBool(kRepeatCaptureEnabled, m_repeatCaptureEnabled);
}

void AppSettings::setConfirmPrecisionSelection(bool confirm)
{
    m_confirmPrecisionSelection = confirm;
    Q_EMIT confirmPrecisionSelectionChanged();
    m_defaults.setBool(kConfirmPrecisionSelection, m_confirmPrecisionSelection);
}

void AppSettings::setExportDirectoryPath(const QString& path)
{
    m_exportDirectoryPath = path;
    Q_EMIT exportDirectoryPathChanged();
    // Written through the same helper as the other paths that store the folder.
    persistExportDirectoryPath();
}

void AppSettings::persistExportDirectoryPath()
{
    m_defaults.setString(kExportDirectoryPath, m_exportDirectoryPath);
}

} // namespace glimplet
