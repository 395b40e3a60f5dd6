/*
 * Checks that BundleInfo::load reads string values from a JSON file and that an environment
 * variable with the same name overrides a key the file already has. A key whose file value is not
 * a string counts as absent, even when the environment sets it. Environment variables never add
 * keys of their own. It also checks that main() always returns the same instance and that it holds
 * the program's built-in values.
 */
#include "platform/bundle/BundleInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

TEST(BundleInfo, ReadsTextValuesAndLetsTheEnvironmentOverrideEachKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Info.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"GLIMPLET_TEST_TOKEN": "from file", "GLIMPLET_TEST_HOST": "", "GLIMPLET_TEST_NUMBER": 5,
                       "GLIMPLET_TEST_KEPT": "kept"})");
    file.close();

    qputenv("GLIMPLET_TEST_TOKEN", "from environment");
    // An empty environment value still overrides: the key reads as present with empty text.
    qputenv("GLIMPLET_TEST_HOST", "");
    qputenv("GLIMPLET_TEST_NUMBER", "7");
    qputenv("GLIMPLET_TEST_UNKNOWN", "ignored");
    const BundleInfo info = BundleInfo::load(path);
    // The variables are unset right after load so they cannot leak into other tests; info already
    // holds its values.
    for (const char* name :
        { "GLIMPLET_TEST_TOKEN", "GLIMPLET_TEST_HOST", "GLIMPLET_TEST_NUMBER", "GLIMPLET_TEST_UNKNOWN" })
        qunsetenv(name);

    EXPECT_EQ(info.value("GLIMPLET_TEST_TOKEN"), "from environment");
    EXPECT_EQ(info.value("GLIMPLET_TEST_KEPT"), "kept");
    EXPECT_TRUE(info.contains("GLIMPLET_TEST_HOST"));
    EXPECT_EQ(info.value("GLIMPLET_TEST_HOST"), "");
    // A value that is not text counts as absent, and the environment adds no keys of its own.
    EXPECT_FALSE(info.contains("GLIMPLET_TEST_NUMBER"));
    EXPECT_FALSE(info.contains("GLIMPLET_TEST_UNKNOWN"));

    // A missing file loads as an empty info instead of failing.
    EXPECT_TRUE(BundleInfo::load(dir.filePath("missing.json")).value("GLIMPLET_TEST_KEPT").isEmpty());
}

TEST(BundleInfo, MainCarriesTheBuiltInValuesAndNoSecrets)
{
    const BundleInfo& info = BundleInfo::main();
    EXPECT_EQ(&info, &BundleInfo::main());
    EXPECT_EQ(info.value("CFBundleName"), "Glimplet");
    EXPECT_FALSE(info.shortVersion().isEmpty());
    // When the build environment leaves these keys empty, main() must still list them, with empty
    // values.
    if (qEnvironmentVariableIsEmpty("MIXPANEL_PROJECT_TOKEN")) {
        EXPECT_TRUE(
            info.contains("MIXPANEL_PROJECT_TOKEN") && info.value("MIXPANEL_PROJECT_TOKEN").isEmpty());
    }
    if (qEnvironmentVariableIsEmpty("GIPHY_SDK_KEY")) {
        EXPECT_TRUE(info.contains("GIPHY_SDK_KEY") && info.value("GIPHY_SDK_KEY").isEmpty());
    }
}

} // namespace
} // namespace glimplet
