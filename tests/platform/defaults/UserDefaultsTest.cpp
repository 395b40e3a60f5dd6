/*
 * Tests UserDefaults, a typed key-value store held in memory and saved as a JSON file. A setter
 * changes memory and emits changed at once. Disk writes are gathered and done once per event-loop
 * turn, by flush(), or by the destructor, into an owner-only file whose folder is created if
 * needed. Only the first open of a file takes its lock and writes; later opens only read. Loading
 * keeps value types across restarts, skips damaged entries or a damaged file with a log line, and
 * moves a damaged file aside before the first write. A failed write leaves the old file and keeps
 * the change pending. An empty path keeps everything in memory.
 */
#include "platform/defaults/UserDefaults.h"

#include "support/FullDisk.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sys/stat.h>

namespace glimplet {
namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a missing file reads the same as an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // ASSERT inside a void helper only returns from the helper; the calling test carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

using test::LogCapture;

class UserDefaultsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The subfolder does not exist yet, so every test also relies on the folder being created.
    QString file = dir.filePath(QStringLiteral("Glimplet/defaults.json"));
};

TEST_F(UserDefaultsTest, EveryKindKeepsItsTypeAcrossARestart)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // nested pairs an integer and a whole double of the same value, and includes bytes with a zero
    // and 0xff and a string that looks like a type tag. This shows that containers keep each
    // value's type and that a plain string is never read as a tag.
    const QVariantMap nested { { "count", qint64(4) }, { "ratio", 4.0 },
        { "bytes", QByteArray("\x00\xff", 2) }, { "flag", false },
        { "list", QVariantList { qint64(1), 1.0, QStringLiteral("1") } },
        { "inner", QVariantMap { { "deep", 0.5 } } }, { "data", QStringLiteral("looks like a tag") } };
    {
        UserDefaults defaults(file);
        defaults.setBool("bool", true);
        // Written as -max - 1 because the literal for the qint64 minimum does not fit in a signed
        // long long.
        defaults.setInteger("integer", -9223372036854775807LL - 1);
        // 8.0 must come back as a Double, not an integer, even though it is whole.
        defaults.setDouble("wholeDouble", 8.0);
        defaults.setDouble("double", 0.1);
        defaults.setDouble("nan", nan);
        defaults.setDouble("inf", inf);
        defaults.setDouble("negInf", -inf);
        defaults.setString("string", QStringLiteral("Grüße \"quoted\""));
        defaults.setString("emptyString", QString());
        defaults.setData("data", QByteArray("PNG\x00\x01", 5));
        defaults.setData("emptyData", QByteArray());
        defaults.setArray(
            "array", QVariantList { qint64(1), 2.0, true, QStringLiteral("x"), QByteArray("y"), nested });
        defaults.setDictionary("dictionary", nested);
        defaults.setUrl("url", QUrl::fromLocalFile("/home/me/Pictures/sea.png"));
        ASSERT_TRUE(defaults.flush());
    }
    UserDefaults reopened(file);
    const auto check = [&](const char* key, const QVariant& expected) {
        const auto stored = reopened.object(key);
        ASSERT_TRUE(stored) << key;
        // The type id is checked separately because QVariant equality can count numbers of
        // different types as equal.
        EXPECT_EQ(stored->typeId(), expected.typeId()) << key;
        EXPECT_EQ(*stored, expected) << key;
    };
    check("bool", true);
    check("integer", QVariant(std::numeric_limits<qint64>::min()));
    check("wholeDouble", 8.0);
    check("double", 0.1);
    check("string", QStringLiteral("Grüße \"quoted\""));
    // QString() was stored, and it reads back as an empty string.
    check("emptyString", QString(""));
    check("data", QByteArray("PNG\x00\x01", 5));
    check("emptyData", QByteArray(""));
    check("dictionary", nested);
    check("array", QVariantList { qint64(1), 2.0, true, QStringLiteral("x"), QByteArray("y"), nested });
    // NaN and both infinities must survive the round trip, although JSON has no literal for them.
    EXPECT_TRUE(std::isnan(reopened.object("nan")->toDouble()));
    EXPECT_EQ(reopened.object("inf")->toDouble(), inf);
    EXPECT_EQ(reopened.object("negInf")->toDouble(), -inf);
    EXPECT_EQ(reopened.url("url"), QUrl::fromLocalFile("/home/me/Pictures/sea.png"));
    // Inside containers, too, integers stay integers and whole doubles stay doubles.
    const QVariantMap dictionary = *reopened.dictionary("dictionary");
    EXPECT_EQ(dictionary.value("count").typeId(), QMetaType::LongLong);
    EXPECT_EQ(dictionary.value("ratio").typeId(), QMetaType::Double);
    EXPECT_EQ(dictionary.value("data").typeId(), QMetaType::QString);
    EXPECT_EQ(reopened.object("missing"), std::nullopt);
}

TEST_F(UserDefaultsTest, RemovedKeysStayRemovedAndCallerTypesAreNormalised)
{
    {
        UserDefaults defaults(file);
        defaults.setInteger("gone", 1);
        // Caller types are normalised on the way in: int and unsigned become qint64, float becomes
        // double, and a QStringList becomes a list of strings.
        defaults.setArray("numbers", QVariantList { 1, 2u, 3.0f, QStringList { "a" } });
        // An array holding a type the store cannot keep is not stored at all, so the key is absent
        // after reopening.
        defaults.setArray("unstorable", QVariantList { QVariant::fromValue(QPoint(1, 2)) });
        defaults.flush();
        // Removed after the flush, so only the destructor's write can take it out of the file.
        defaults.remove("gone");
    }
    UserDefaults reopened(file);
    EXPECT_FALSE(reopened.contains("gone"));
    EXPECT_FALSE(reopened.contains("unstorable"));
    EXPECT_EQ(*reopened.array("numbers"),
        (QVariantList { qint64(1), qint64(2), 3.0, QVariantList { QStringLiteral("a") } }));
}

// What each typed reader gives for each stored kind: the conversion table in UserDefaults.cpp.
TEST(UserDefaultsConversions, TypedReadersConvertAsTheTableSays)
{
    // One row per stored value, with what each typed reader must return for it.
    struct Row {
        QVariant stored; // invalid: key absent
        bool asBool;
        qint64 asInteger;
        double asDouble;
        std::optional<QString> asString;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    // For numbers, the bool is true when the value is non-zero (NaN counts as true). integer
    // truncates toward zero and saturates at the qint64 limits. string formats 8.0 as "8" and
    // 1e300 as "1e+300". Strings convert by their numeric prefix after leading spaces: "12abc"
    // gives 12, "2.5s" gives 2.5, and "1e3" gives 1 as an integer but 1000 as a double. Their bool
    // is true for YES, yes, true and T, and for a non-zero integer reading, so "0.5" and ".5" are
    // false. Data, arrays and dictionaries read as false, 0, 0 and no string.
    const std::vector<Row> rows = {
        { QVariant(), false, 0, 0.0, std::nullopt },
        { true, true, 1, 1.0, "1" },
        { false, false, 0, 0.0, "0" },
        { qint64(0), false, 0, 0.0, "0" },
        { qint64(-5), true, -5, -5.0, "-5" },
        { qint64(10), true, 10, 10.0, "10" },
        { 0.0, false, 0, 0.0, "0" },
        { 0.4, true, 0, 0.4, "0.4" },
        { 3.99, true, 3, 3.99, "3.99" },
        { -3.99, true, -3, -3.99, "-3.99" },
        { 8.0, true, 8, 8.0, "8" },
        { 1e300, true, max, 1e300, "1e+300" },
        { -1e300, true, min, -1e300, "-1e+300" },
        { nan, true, 0, nan, "nan" },
        { QString("YES"), true, 0, 0.0, "YES" },
        { QString("yes"), true, 0, 0.0, "yes" },
        { QString("true"), true, 0, 0.0, "true" },
        { QString("T"), true, 0, 0.0, "T" },
        { QString("NO"), false, 0, 0.0, "NO" },
        { QString("false"), false, 0, 0.0, "false" },
        { QString("1"), true, 1, 1.0, "1" },
        { QString("0"), false, 0, 0.0, "0" },
        { QString("007"), true, 7, 7.0, "007" },
        { QString("-2"), true, -2, -2.0, "-2" },
        { QString("  42  "), true, 42, 42.0, "  42  " },
        { QString("12abc"), true, 12, 12.0, "12abc" },
        { QString("3.7"), true, 3, 3.7, "3.7" },
        { QString("0.5"), false, 0, 0.5, "0.5" },
        { QString("+5"), true, 5, 5.0, "+5" },
        { QString("2.5s"), true, 2, 2.5, "2.5s" },
        { QString("1e3"), true, 1, 1000.0, "1e3" },
        { QString(".5"), false, 0, 0.5, ".5" },
        { QString("1e999"), true, 1, std::numeric_limits<double>::infinity(), "1e999" },
        { QString("99999999999999999999"), true, max, 1e20, "99999999999999999999" },
        { QString("abc"), false, 0, 0.0, "abc" },
        { QString("nan"), false, 0, 0.0, "nan" },
        { QString(""), false, 0, 0.0, "" },
        { QByteArray("1"), false, 0, 0.0, std::nullopt },
        { QVariantList { qint64(1) }, false, 0, 0.0, std::nullopt },
        { QVariantMap { { "a", qint64(1) } }, false, 0, 0.0, std::nullopt },
    };
    // An empty path keeps the store in memory, so these rows never touch a file.
    UserDefaults defaults(QString {}); // memory only
    int index = 0;
    for (const Row& row : rows) {
        const QString key = QStringLiteral("row%1").arg(index++);
        if (row.stored.isValid()) {
            // Stores each row through the setter for its own type. QVariantMap is the only type
            // that reaches the default branch.
            switch (row.stored.typeId()) {
            case QMetaType::Bool:
                defaults.setBool(key, row.stored.toBool());
                break;
            case QMetaType::LongLong:
                defaults.setInteger(key, row.stored.toLongLong());
                break;
            case QMetaType::Double:
                defaults.setDouble(key, row.stored.toDouble());
                break;
            case QMetaType::QString:
                defaults.setString(key, row.stored.toString());
                break;
            case QMetaType::QByteArray:
                defaults.setData(key, row.stored.toByteArray());
                break;
            case QMetaType::QVariantList:
                defaults.setArray(key, row.stored.toList());
                break;
            default:
                defaults.setDictionary(key, row.stored.toMap());
                break;
            }
        }
        // toString is empty for data, list and map rows; the key's index still identifies them.
        const std::string label = key.toStdString() + " " + row.stored.toString().toStdString();
        EXPECT_EQ(defaults.boolValue(key), row.asBool) << label;
        EXPECT_EQ(defaults.integer(key), row.asInteger) << label;
        if (std::isnan(row.asDouble))
            EXPECT_TRUE(std::isnan(defaults.doubleValue(key))) << label;
        else
            EXPECT_DOUBLE_EQ(defaults.doubleValue(key), row.asDouble) << label;
        EXPECT_EQ(defaults.string(key), row.asString) << label;
    }
}

TEST(UserDefaultsConversions, ContainerReadersTakeOnlyTheirOwnKind)
{
    // The container readers return a value only for their own stored kind, and stringArray also
    // refuses a list with any non-string in it. url accepts absolute paths, paths starting with
    // "~" (expanded to the home folder) and URLs with a scheme, and refuses relative paths and
    // data.
    UserDefaults defaults(QString {});
    defaults.setData("data", "bytes");
    defaults.setString("text", "bytes");
    defaults.setArray("strings", { QStringLiteral("a"), QStringLiteral("b") });
    defaults.setArray("mixed", { QStringLiteral("a"), qint64(1) });
    defaults.setDictionary("map", { { "k", QStringLiteral("v") } });
    defaults.setString("path", "/tmp/x.png");
    defaults.setString("home", "~/x.png");
    defaults.setString("web", "https://example.org/a");
    defaults.setString("relative", "x.png");

    EXPECT_EQ(defaults.data("data"), QByteArray("bytes"));
    EXPECT_EQ(defaults.data("text"), std::nullopt);
    EXPECT_EQ(defaults.array("strings")->size(), 2);
    EXPECT_EQ(defaults.array("map"), std::nullopt);
    EXPECT_EQ(defaults.stringArray("strings"), (QStringList { "a", "b" }));
    EXPECT_EQ(defaults.stringArray("mixed"), std::nullopt);
    EXPECT_EQ(defaults.stringArray("text"), std::nullopt);
    EXPECT_EQ(defaults.dictionary("map")->value("k"), QStringLiteral("v"));
    EXPECT_EQ(defaults.dictionary("strings"), std::nullopt);
    EXPECT_EQ(defaults.url("path"), QUrl::fromLocalFile("/tmp/x.png"));
    EXPECT_EQ(defaults.url("home"), QUrl::fromLocalFile(QDir::homePath() + "/x.png"));
    EXPECT_EQ(defaults.url("web"), QUrl("https://example.org/a"));
    EXPECT_EQ(defaults.url("relative"), std::nullopt);
    EXPECT_EQ(defaults.url("data"), std::nullopt);
}

TEST_F(UserDefaultsTest, ManyWritesInOneTurnCostOneFileWrite)
{
    UserDefaults defaults(file);
    // 51 setter calls emit 51 changed signals but write nothing until the event loop runs. The one
    // write that follows holds the latest values.
    QSignalSpy changes(&defaults, &UserDefaults::changed);
    for (int i = 0; i < 50; ++i)
        defaults.setInteger("counter", i);
    defaults.setBool("flag", true);
    // Reads see the writes at once; the disk does not yet.
    EXPECT_EQ(defaults.integer("counter"), 49);
    EXPECT_EQ(changes.count(), 51);
    EXPECT_EQ(defaults.fileWriteCount(), 0);
    EXPECT_FALSE(QFile::exists(file));

    // A single event-loop turn performs the gathered write.
    QCoreApplication::processEvents();
    EXPECT_EQ(defaults.fileWriteCount(), 1);
    EXPECT_EQ(UserDefaults(file).integer("counter"), 49);

    // No setter ran since the last write, so this turn must not write again.
    QCoreApplication::processEvents(); // nothing new: no write
    EXPECT_EQ(defaults.fileWriteCount(), 1);
    defaults.setInteger("counter", 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(defaults.fileWriteCount(), 2);
}

TEST_F(UserDefaultsTest, ASecondHolderOfTheFileReadsItButNeverWritesIt)
{
    // The first open takes the lock and becomes the writer.
    auto first = std::make_unique<UserDefaults>(file);
    first->setInteger("captures", 1);
    ASSERT_TRUE(first->flush());
    EXPECT_TRUE(first->isWriter());

    // A second program on the same file (here a second open of it, which flock treats the same way).
    LogCapture log;
    {
        UserDefaults second(file);
        EXPECT_FALSE(second.isWriter());
        EXPECT_EQ(second.integer("captures"), 1);
        // The second open keeps its own changes in memory, but its flush returns false, it logs
        // the refusal, and it does not write in its destructor either.
        second.setInteger("captures", 99);
        EXPECT_EQ(second.integer("captures"), 99) << "its own reads still see its writes";
        EXPECT_FALSE(second.flush());
        QCoreApplication::processEvents();
    } // nor does it write on the way out
    EXPECT_TRUE(log.all().contains("another Glimplet")) << log.all().toStdString();
    // The file still holds the first store's 1, not the second's 99.
    EXPECT_EQ(UserDefaults(file).integer("captures"), 1);

    first->setInteger("captures", 2);
    ASSERT_TRUE(first->flush());
    EXPECT_EQ(UserDefaults(file).integer("captures"), 2);

    // Once the first is gone, the lock is free for the next start.
    first.reset();
    UserDefaults next(file);
    EXPECT_TRUE(next.isWriter());
    next.setInteger("captures", 3);
    ASSERT_TRUE(next.flush());
    EXPECT_EQ(UserDefaults(file).integer("captures"), 3);
}

TEST_F(UserDefaultsTest, FileIsOwnerOnlyAndItsFolderIsCreated)
{
    {
        // No explicit flush here: the destructor must write the pending change. The file must then
        // be mode 0600 and its new folder 0700.
        UserDefaults defaults(file);
        defaults.setString("exportDirectoryPath", "/home/me/Desktop");
    } // the destructor writes what is pending
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("Glimplet")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Human-readable, sorted, with the type tags the reader expects.
    EXPECT_TRUE(contents(file).contains("\"exportDirectoryPath\": \"/home/me/Desktop\""));
}

TEST_F(UserDefaultsTest, ADamagedFileIsLoggedAndKeptAsideBeforeTheFirstWrite)
{
    QDir(dir.path()).mkpath("Glimplet");
    // An unparsable file is logged and loaded as empty, and it stays in place until the first
    // write. That write first copies it to file.damaged, logs the new path, then saves the new
    // content.
    put(file, "{ \"shelfDuration\": 5, oops");
    LogCapture log;
    UserDefaults defaults(file);
    EXPECT_TRUE(log.all().contains("damaged")) << log.all().toStdString();
    EXPECT_FALSE(defaults.contains("shelfDuration"));
    // Reading alone leaves the file where it is.
    EXPECT_EQ(contents(file), "{ \"shelfDuration\": 5, oops");

    defaults.setDouble("shelfDuration", 10.0);
    ASSERT_TRUE(defaults.flush());
    EXPECT_EQ(contents(file + ".damaged"), "{ \"shelfDuration\": 5, oops");
    EXPECT_TRUE(log.all().contains(file + ".damaged")) << log.all().toStdString();
    EXPECT_EQ(UserDefaults(file).doubleValue("shelfDuration"), 10.0);
}

TEST_F(UserDefaultsTest, ADamagedEntryIsSkippedTheOthersSurviveAndTheFileIsKeptAside)
{
    QDir(dir.path()).mkpath("Glimplet");
    // "bad" holds data that cannot be decoded, "odd" is an object of an unknown shape and "nul" is
    // null. Each is skipped on its own while "good" still loads, and the untouched original is
    // moved aside at the first write.
    const QByteArray original
        = R"({"good": 3, "bad": {"data": "not base64!"}, "odd": {"x": 1, "y": 2}, "nul": null})";
    put(file, original);
    LogCapture log;
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.integer("good"), 3);
    EXPECT_FALSE(defaults.contains("bad"));
    EXPECT_FALSE(defaults.contains("odd"));
    EXPECT_FALSE(defaults.contains("nul"));
    EXPECT_TRUE(log.all().contains("bad")) << log.all().toStdString();

    defaults.setBool("more", true);
    ASSERT_TRUE(defaults.flush());
    EXPECT_EQ(contents(file + ".damaged"), original);
    UserDefaults reopened(file);
    EXPECT_EQ(reopened.integer("good"), 3);
    EXPECT_TRUE(reopened.boolValue("more"));
}

TEST_F(UserDefaultsTest, HandEditedPlainNumbersReadByTheirForm)
{
    QDir(dir.path()).mkpath("Glimplet");
    // Numbers without type tags, as someone editing the file by hand would write them, load as
    // qint64 when written without a fraction and as double when written with one.
    put(file, R"({"whole": 5, "fraction": 5.5})");
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.object("whole")->typeId(), QMetaType::LongLong);
    EXPECT_EQ(defaults.object("fraction")->typeId(), QMetaType::Double);
}

// A full disk once turned a defaults file into an empty one and reported success: every label, text and
// setting was gone. The write must fail, the file stay as it was, and the change wait for the next flush.
class UserDefaultsFullDiskTest : public test::FullDiskTest { };

TEST_P(UserDefaultsFullDiskTest, AFailedWriteKeepsTheFileAndTheChangeForLater)
{
    // On a full disk, flush must return false, leave the earlier file byte for byte, log, and
    // leave no staging file. The change stays pending, so the first flush after room is made
    // writes both values.
    const QString file = disk.filePath(QStringLiteral("defaults.json"));
    UserDefaults defaults(file);
    defaults.setString("label", QStringLiteral("Receipt"));
    ASSERT_TRUE(defaults.flush());
    const QByteArray stored = contents(file);

    defaults.setString("recognizedText", QString(400, QLatin1Char('t')));
    LogCapture log;
    ASSERT_TRUE(disk.makeFull());
    const bool written = defaults.flush();
    disk.makeRoom();
    EXPECT_FALSE(written);
    EXPECT_EQ(contents(file), stored);
    EXPECT_TRUE(log.all().contains("Cannot write the user defaults")) << log.all().toStdString();
    // No staging file is left behind (the lock file beside it is the writer's, and stays).
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList { "defaults.json", "defaults.json.lock" }));

    ASSERT_TRUE(defaults.flush());
    EXPECT_EQ(UserDefaults(file).string("recognizedText"), QString(400, QLatin1Char('t')));
    EXPECT_EQ(UserDefaults(file).string("label"), QStringLiteral("Receipt"));
}

// Runs the full-disk test once for each disk kind in FullDisk::kinds, naming each run with
// FullDisk::testName.
INSTANTIATE_TEST_SUITE_P(
    Disks, UserDefaultsFullDiskTest, ::testing::ValuesIn(test::FullDisk::kinds()), test::FullDisk::testName);

TEST(UserDefaultsStandard, LivesUnderTheConfigurationHome)
{
    QTemporaryDir home;
    // The path must be built under XDG_CONFIG_HOME. The variable is restored before the assertion,
    // so a failing check cannot leave it changed.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    const QString path = UserDefaults::standardPath();
    // isNull tells an unset variable from one set to empty, so the restore brings back whichever
    // state was there before.
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
    EXPECT_EQ(path, home.path() + "/Glimplet/defaults.json");
}

} // namespace
} // namespace glimplet
