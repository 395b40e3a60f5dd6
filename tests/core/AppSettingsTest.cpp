/*
 * Tests AppSettings over UserDefaults: what a fresh store reads as, how stored values of the wrong
 * type, sign or size are read back, and how setters notify and write. Reads never write, so a
 * fresh install leaves no defaults file. Each setter emits its own change signal before the
 * defaults report the write, even when the value is unchanged. Values written in one run are read
 * back by a new UserDefaults on the same file under the same rules, which can differ from what the
 * running object returned.
 */
#include "core/AppSettings.h"

#include "platform/defaults/UserDefaults.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace glimplet {
namespace {

// Every key AppSettings keeps, used to check that reads leave all of them absent and that the
// setters write all of them.
const QStringList kKeys { "shelfDuration", "hideDesktopIconsInCaptures", "captureTimerEnabled",
    "captureTimerSeconds", "repeatCaptureEnabled", "confirmPrecisionSelection", "exportDirectoryPath" };

TEST(AppSettings, AFreshInstallationReadsTheDefaultsAndWritesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("defaults.json");
    UserDefaults defaults(file);
    QSignalSpy writes(&defaults, &UserDefaults::changed);
    AppSettings settings(defaults);

    EXPECT_EQ(settings.shelfDuration(), 8.0);
    EXPECT_FALSE(settings.hideDesktopIconsInCaptures());
    EXPECT_FALSE(settings.captureTimerEnabled());
    EXPECT_EQ(settings.captureTimerSeconds(), 3);
    EXPECT_FALSE(settings.repeatCaptureEnabled());
    EXPECT_FALSE(settings.confirmPrecisionSelection());
    EXPECT_EQ(settings.exportDirectoryPath(),
        QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).first());
    EXPECT_FALSE(settings.exportDirectoryPath().isEmpty());

    // No change signal, no key and, even after pending events run, no file on disk: reading the
    // defaults writes nothing.
    EXPECT_EQ(writes.count(), 0);
    for (const QString& key : kKeys)
        EXPECT_FALSE(defaults.contains(key)) << key.toStdString();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(AppSettings, StoredValuesAreReadByTheRules)
{
    // Each case stores one raw value of some type and reads one setting back, so a single loop
    // checks the reading rules key by key.
    struct Case {
        const char* what;
        std::function<void(UserDefaults&)> store;
        std::function<QVariant(const AppSettings&)> read;
        QVariant expected;
    };
    // Shelf durations from 0 up to 3600 are kept and integers widen to doubles; text or data read
    // as 0. NaN, either infinity and any negative value fall back to the default 8, while larger
    // values such as 1e12 clamp to 3600.
    const auto shelf = [](const AppSettings& s) { return QVariant(s.shelfDuration()); };
    // Timer seconds of 5 and 10 are kept; 4, 0 and -5 fall back to 3. A double is truncated first,
    // so 10.7 reads as 10. The value 2^32+5 reads as 3, not 5, so it is not cut to 32 bits before
    // the check.
    const auto timer = [](const AppSettings& s) { return QVariant(s.captureTimerSeconds()); };
    const double inf = std::numeric_limits<double>::infinity();
    // Switches read any nonzero number and the text "YES" as on, and a folder stored as a number
    // falls back to the desktop path.
    const std::vector<Case> cases = {
        { "shelf 0 stays 0", [](auto& d) { d.setDouble("shelfDuration", 0.0); }, shelf, 0.0 },
        { "shelf 12.5", [](auto& d) { d.setDouble("shelfDuration", 12.5); }, shelf, 12.5 },
        { "shelf as integer", [](auto& d) { d.setInteger("shelfDuration", 30); }, shelf, 30.0 },
        { "shelf as text", [](auto& d) { d.setString("shelfDuration", "abc"); }, shelf, 0.0 },
        { "shelf as data", [](auto& d) { d.setData("shelfDuration", "x"); }, shelf, 0.0 },
        { "shelf NaN", [](auto& d) { d.setDouble("shelfDuration", std::nan("")); }, shelf, 8.0 },
        { "shelf +inf", [=](auto& d) { d.setDouble("shelfDuration", inf); }, shelf, 8.0 },
        { "shelf -inf", [=](auto& d) { d.setDouble("shelfDuration", -inf); }, shelf, 8.0 },
        { "shelf negative", [](auto& d) { d.setDouble("shelfDuration", -3.0); }, shelf, 8.0 },
        { "shelf slightly negative", [](auto& d) { d.setDouble("shelfDuration", -0.25); }, shelf, 8.0 },
        { "shelf negative integer", [](auto& d) { d.setInteger("shelfDuration", -30); }, shelf, 8.0 },
        { "shelf 3600", [](auto& d) { d.setDouble("shelfDuration", 3600.0); }, shelf, 3600.0 },
        { "shelf huge", [](auto& d) { d.setDouble("shelfDuration", 1e12); }, shelf, 3600.0 },
        { "timer 4", [](auto& d) { d.setInteger("captureTimerSeconds", 4); }, timer, 3 },
        { "timer 0", [](auto& d) { d.setInteger("captureTimerSeconds", 0); }, timer, 3 },
        { "timer -5", [](auto& d) { d.setInteger("captureTimerSeconds", -5); }, timer, 3 },
        { "timer 5", [](auto& d) { d.setInteger("captureTimerSeconds", 5); }, timer, 5 },
        { "timer 10", [](auto& d) { d.setInteger("captureTimerSeconds", 10); }, timer, 10 },
        { "timer 10.7 truncates", [](auto& d) { d.setDouble("captureTimerSeconds", 10.7); }, timer, 10 },
        { "timer 2^32+5 is no 5", [](auto& d) { d.setInteger("captureTimerSeconds", (1LL << 32) + 5); },
            timer, 3 },
        { "switch from number", [](auto& d) { d.setInteger("captureTimerEnabled", 2); },
            [](auto& s) { return QVariant(s.captureTimerEnabled()); }, true },
        { "switch from text", [](auto& d) { d.setString("repeatCaptureEnabled", "YES"); },
            [](auto& s) { return QVariant(s.repeatCaptureEnabled()); }, true },
        { "switch stored", [](auto& d) { d.setBool("hideDesktopIconsInCaptures", true); },
            [](auto& s) { return QVariant(s.hideDesktopIconsInCaptures()); }, true },
        { "switch stored", [](auto& d) { d.setBool("confirmPrecisionSelection", true); },
            [](auto& s) { return QVariant(s.confirmPrecisionSelection()); }, true },
        { "folder stored", [](auto& d) { d.setString("exportDirectoryPath", "/srv/shots"); },
            [](auto& s) { return QVariant(s.exportDirectoryPath()); }, "/srv/shots" },
        { "folder as number", [](auto& d) { d.setInteger("exportDirectoryPath", 42); },
            [](auto& s) { return QVariant(s.exportDirectoryPath()); }, AppSettings::desktopPath() },
    };
    for (const Case& c : cases) {
        // Each case gets its own UserDefaults, so no stored value carries over into the next.
        UserDefaults defaults(QString {});
        c.store(defaults);
        AppSettings settings(defaults);
        EXPECT_EQ(c.read(settings), c.expected) << c.what;
    }
}

TEST(AppSettings, EveryAssignmentPublishesThenWritesAlsoWhenEqual)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("defaults.json");
    {
        UserDefaults defaults(file);
        AppSettings settings(defaults);
        QStringList order;
        // Both signals are recorded into one list so that their order can be checked.
        QObject::connect(
            &defaults, &UserDefaults::changed, [&](const QString& key) { order << "write " + key; });
        QObject::connect(&settings, &AppSettings::shelfDurationChanged, [&] {
            // Observers see the new value before it reaches the defaults.
            order << "publish " + QString::number(settings.shelfDuration());
        });
        settings.setShelfDuration(8.0); // the current value
        EXPECT_EQ(order, (QStringList { "publish 8", "write shelfDuration" }));
        EXPECT_EQ(defaults.object("shelfDuration"), QVariant(8.0));

        // Reassigning the export folder its own value also emits its change signal and stores the
        // path.
        QSignalSpy exportChanged(&settings, &AppSettings::exportDirectoryPathChanged);
        settings.setExportDirectoryPath(settings.exportDirectoryPath());
        EXPECT_EQ(exportChanged.count(), 1);
        EXPECT_EQ(defaults.object("exportDirectoryPath"), QVariant(settings.exportDirectoryPath()));

        settings.setHideDesktopIconsInCaptures(false);
        settings.setCaptureTimerEnabled(true);
        settings.setCaptureTimerSeconds(7); // stored as given
        settings.setRepeatCaptureEnabled(true);
        settings.setConfirmPrecisionSelection(true);
        settings.setExportDirectoryPath("/home/me/Exports");
        // The running object returns the 7 it was given, although reading the same stored 7 fresh
        // gives 3, as the restart below shows.
        EXPECT_EQ(settings.captureTimerSeconds(), 7);
        // After each setter has run once, every key is present in the defaults.
        for (const QString& key : kKeys)
            EXPECT_TRUE(defaults.contains(key)) << key.toStdString();
    }
    // The next start reads back what was written, stored with the types the values have.
    UserDefaults reopened(file);
    // The shelf duration comes back as a double and the timer as a 64-bit integer.
    EXPECT_EQ(reopened.object("shelfDuration")->typeId(), QMetaType::Double);
    EXPECT_EQ(reopened.object("captureTimerSeconds"), QVariant(qint64(7)));
    EXPECT_EQ(reopened.object("hideDesktopIconsInCaptures"), QVariant(false));
    AppSettings restarted(reopened);
    // 7 is not a timer value that a read accepts, so the restarted settings fall back to 3.
    EXPECT_EQ(restarted.captureTimerSeconds(), 3);
    EXPECT_TRUE(restarted.captureTimerEnabled());
    EXPECT_TRUE(restarted.repeatCaptureEnabled());
    EXPECT_TRUE(restarted.confirmPrecisionSelection());
    EXPECT_FALSE(restarted.hideDesktopIconsInCaptures());
    EXPECT_EQ(restarted.exportDirectoryPath(), "/home/me/Exports");
    EXPECT_EQ(restarted.shelfDuration(), 8.0);
}

} // namespace
} // namespace glimplet
