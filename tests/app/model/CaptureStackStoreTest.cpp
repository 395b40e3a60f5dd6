/*
 * Tests CaptureStackStore, which keeps a dictionary from standardised local file paths to stack
 * UUID strings in UserDefaults under CaptureStackStore::key. Reading goes entry by entry and keeps
 * only text values. Every assign or remove writes the whole map back, one change signal each. A
 * stored value that is not a dictionary is copied once to damagedKey before the first write and is
 * never replaced afterwards.
 */
#include "app/model/CaptureStackStore.h"

#include "platform/defaults/UserDefaults.h"

#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace glimplet;

namespace {

// Makes a local-file URL from a UTF-8 path.
QUrl file(const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); }

// An upper-case UUID string, also stored lower-cased below to show that either case parses.
const QString kStack = QStringLiteral("8F2E4B1A-0C3D-4E5F-9A8B-7C6D5E4F3A2B");

} // namespace

TEST(CaptureStackStore, readsEntriesOneByOneAndSkipsValuesThatAreNoText)
{
    UserDefaults defaults { QString() };
    // Mixed values: the UUID in two cases, a number, a string that is not a UUID, and a list
    // holding the UUID.
    defaults.setDictionary(CaptureStackStore::key,
        { { "/c/a.png", kStack }, { "/c/b.png", kStack.toLower() }, { "/c/c.png", 42 },
            { "/c/d.png", QStringLiteral("not a uuid") }, { "/c/e.png", QVariantList { kStack } } });
    const CaptureStackStore store(defaults);
    // Membership keeps every text value, including "not a uuid", and drops the number and the
    // list.
    EXPECT_EQ(store.membership().keys(), QStringList({ "/c/a.png", "/c/b.png", "/c/d.png" }));
    EXPECT_EQ(store.stackID(file("/c/a.png")), QUuid::fromString(kStack));
    EXPECT_EQ(store.stackID(file("/c/b.png")), QUuid::fromString(kStack)) << "either case reads";
    EXPECT_EQ(store.stackID(file("/c/c.png")), std::nullopt);
    // The text value that does not parse as a UUID yields no stack.
    EXPECT_EQ(store.stackID(file("/c/d.png")), std::nullopt);
    // "/c/./x/../a.png" standardises to "/c/a.png".
    EXPECT_EQ(store.stackID(file("/c/./x/../a.png")), QUuid::fromString(kStack)) << "keys are standardised paths";
    EXPECT_EQ(store.stackID(file("/c/missing.png")), std::nullopt);
}

TEST(CaptureStackStore, assignAndRemoveWriteTheWholeMapThrough)
{
    UserDefaults defaults { QString() };
    CaptureStackStore store(defaults);
    // Counts change signals, one per write of the map.
    QSignalSpy writes(&defaults, &UserDefaults::changed);
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    store.assign(file("/c/a.png"), first);
    store.assign(file("/c/b.png"), first);
    store.assign(file("/c/a.png"), second); // moves out of the first stack
    // Three assigns, three writes. Reassigning a path overwrites its single value.
    EXPECT_EQ(writes.size(), 3);
    const QVariantMap stored = defaults.dictionary(CaptureStackStore::key).value();
    // Stack IDs are written as upper-case UUIDs without braces.
    EXPECT_EQ(stored.value("/c/a.png").toString(), second.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(stored.value("/c/b.png").toString(), first.toString(QUuid::WithoutBraces).toUpper());

    store.remove(file("/c/b.png"));
    store.remove(file("/c/never-stacked.png"));
    EXPECT_EQ(writes.size(), 5) << "removing a membership that does not exist still writes the map";
    EXPECT_EQ(defaults.dictionary(CaptureStackStore::key).value().keys(), QStringList({ "/c/a.png" }));
    // A new store reads the persisted assignment back.
    EXPECT_EQ(CaptureStackStore(defaults).stackID(file("/c/a.png")), second);
}

TEST(CaptureStackStore, aStoredValueThatIsNoDictionaryIsKeptAsideBeforeTheFirstWrite)
{
    // Four non-dictionary forms: a string, a data object, a list and a number.
    const char* damagedValues[] = {
        R"("/c/a.png 8F2E4B1A-0C3D-4E5F-9A8B-7C6D5E4F3A2B")",
        R"({"data": "eyIvYy9hLnBuZyI6ICI4RjJFIn0="})",
        R"([{"dictionary": {"/c/a.png": "8F2E4B1A-0C3D-4E5F-9A8B-7C6D5E4F3A2B"}}])",
        R"(42)",
    };
    for (const char* damaged : damagedValues) {
        SCOPED_TRACE(damaged);
        QTemporaryDir dir;
        UserDefaults defaults(defaultsFileWith(dir, CaptureStackStore::key, damaged));
        const std::optional<QVariant> stored = defaults.object(CaptureStackStore::key);
        ASSERT_TRUE(stored.has_value());
        CaptureStackStore store(defaults);
        // Reading a damaged value gives empty membership.
        EXPECT_TRUE(store.membership().isEmpty());
        EXPECT_FALSE(defaults.contains(CaptureStackStore::damagedKey)) << "nothing is written by reading";
        const QUuid stack = QUuid::createUuid();
        // The first write copies the stored value to damagedKey.
        store.assign(file("/c/b.png"), stack);
        EXPECT_EQ(defaults.object(CaptureStackStore::damagedKey), stored);
        EXPECT_EQ(CaptureStackStore(defaults).stackID(file("/c/b.png")), stack);
        store.remove(file("/c/b.png"));
        EXPECT_EQ(defaults.object(CaptureStackStore::damagedKey), stored) << "kept once, never replaced";
    }

    // A dictionary is read entry by entry and needs no copy.
    UserDefaults defaults { QString() };
    // The dictionary holds an entry that is not text.
    defaults.setDictionary(CaptureStackStore::key, { { "/c/a.png", 42 } });
    CaptureStackStore(defaults).remove(file("/c/a.png"));
    // Removing from it writes the map but sets nothing aside.
    EXPECT_FALSE(defaults.contains(CaptureStackStore::damagedKey));
}
