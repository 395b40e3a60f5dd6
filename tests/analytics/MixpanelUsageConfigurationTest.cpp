/*
 * Pins down how MixpanelUsageConfiguration turns a project token, a region and three regional
 * hosts into a track endpoint, or into none. The first two tests run tables of cases through
 * make() and label each assertion with its input, so a failing row names itself. The bundle test
 * checks the same rules through fromBundle with the bundle keys it reads. The last test checks
 * endpointFor against a local base URL.
 */
#include "analytics/MixpanelUsageConfiguration.h"

#include "platform/bundle/BundleInfo.h"

#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Thirty-two hex digits in mixed case, so the table also shows that upper-case digits are
// accepted.
const QString validToken = QStringLiteral("0123456789abcdefABCDEF0123456789");
// Given in the order US, EU, IN, which the region cases below rely on when they map a region to a
// host.
const MixpanelHosts hosts { QStringLiteral("us.example.test"), QStringLiteral("eu.example.test"),
    QStringLiteral("in.example.test") };

} // namespace

TEST(MixpanelUsageConfiguration, AcceptsOnlyThirtyTwoHexDigitsAfterTrimming)
{
    struct Case {
        std::optional<QString> token;
        std::optional<QString> expected;
    };
    // Only whitespace at the edges is trimmed. The row with a space swapped in at position 16
    // still has 32 characters but is rejected. So is a valid token followed by a newline and more
    // text. Both 31 and 33 digits fail, a non-hex 'g' fails, and an empty token counts the same as
    // an absent one.
    const Case cases[] = {
        { validToken, validToken },
        { validToken + QStringLiteral("\n"), validToken },
        { QStringLiteral("  \t") + validToken + QStringLiteral(" \r\n"), validToken },
        { validToken.left(31), std::nullopt },
        { validToken + QStringLiteral("0"), std::nullopt },
        { validToken.left(31) + QStringLiteral("g"), std::nullopt },
        { validToken.left(16) + QStringLiteral(" ") + validToken.mid(17), std::nullopt },
        { validToken + QStringLiteral("\nextra"), std::nullopt },
        { QString(), std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        const auto configuration = MixpanelUsageConfiguration::make(c.token, std::nullopt, hosts);
        // Absent tokens are labelled "absent" so an empty string and a missing value can be told
        // apart in failure output.
        const std::string label = c.token ? c.token->toStdString() : "absent";
        if (c.expected) {
            ASSERT_TRUE(configuration.has_value()) << label;
            EXPECT_EQ(configuration->token, *c.expected) << label;
        } else {
            EXPECT_FALSE(configuration.has_value()) << label;
        }
    }
}

TEST(MixpanelUsageConfiguration, ChoosesTheRegionsHost)
{
    struct Case {
        std::optional<QString> region;
        const char* endpoint; // nullptr: unavailable
    };
    // An absent or empty region means US. The region is trimmed and matched without regard to
    // case. An unknown region makes the whole configuration unavailable instead of falling back to
    // US, and a space inside ("e u") counts as unknown.
    const Case cases[] = {
        { std::nullopt, "https://us.example.test/track?ip=0" },
        { QString(), "https://us.example.test/track?ip=0" },
        { QStringLiteral("us"), "https://us.example.test/track?ip=0" },
        { QStringLiteral("  EU \n"), "https://eu.example.test/track?ip=0" },
        { QStringLiteral("In"), "https://in.example.test/track?ip=0" },
        { QStringLiteral("de"), nullptr },
        { QStringLiteral("e u"), nullptr },
    };
    for (const Case& c : cases) {
        const auto configuration = MixpanelUsageConfiguration::make(validToken, c.region, hosts);
        const std::string label = c.region ? c.region->toStdString() : "absent";
        if (c.endpoint) {
            ASSERT_TRUE(configuration.has_value()) << label;
            EXPECT_EQ(configuration->endpoint.toString(), QString::fromLatin1(c.endpoint)) << label;
        } else {
            EXPECT_FALSE(configuration.has_value()) << label;
        }
    }

    // A region whose host was never set is as unavailable as an unknown one.
    EXPECT_FALSE(MixpanelUsageConfiguration::make(
        validToken, QStringLiteral("eu"), { QStringLiteral("us.example.test"), {}, {} }));
    // With only the US host set, the US region still works, which shows that the missing hosts
    // alone caused the failure above.
    EXPECT_TRUE(MixpanelUsageConfiguration::make(
        validToken, QStringLiteral("us"), { QStringLiteral("us.example.test"), {}, {} }));
}

TEST(MixpanelUsageConfiguration, ReadsTokenRegionAndHostsFromTheBundle)
{
    // The token's trailing newline and the padded EU host are both trimmed. The empty IN host does
    // not matter because the region is "eu".
    const BundleInfo configured(QMap<QString, QString> {
        { QStringLiteral("MIXPANEL_PROJECT_TOKEN"), validToken + QStringLiteral("\n") },
        { QStringLiteral("MIXPANEL_REGION"), QStringLiteral("eu") },
        { QStringLiteral("MIXPANEL_HOST_US"), QStringLiteral("us.example.test") },
        { QStringLiteral("MIXPANEL_HOST_EU"), QStringLiteral(" eu.example.test ") },
        { QStringLiteral("MIXPANEL_HOST_IN"), QString() },
    });
    const auto configuration = MixpanelUsageConfiguration::fromBundle(configured);
    ASSERT_TRUE(configuration.has_value());
    EXPECT_EQ(configuration->token, validToken);
    EXPECT_EQ(configuration->endpoint, QUrl(QStringLiteral("https://eu.example.test/track?ip=0")));

    // The keys are present but empty in the shipped information: no analytics.
    const BundleInfo shipped(QMap<QString, QString> {
        { QStringLiteral("MIXPANEL_PROJECT_TOKEN"), QString() },
        { QStringLiteral("MIXPANEL_REGION"), QString() },
        { QStringLiteral("MIXPANEL_HOST_US"), QString() },
    });
    EXPECT_FALSE(MixpanelUsageConfiguration::fromBundle(shipped));
    // A bundle without the keys at all is treated like the shipped one with empty values.
    EXPECT_FALSE(MixpanelUsageConfiguration::fromBundle(BundleInfo()));
}

TEST(MixpanelUsageConfiguration, EndpointForALocalBaseKeepsTheTrackPath)
{
    // With or without a trailing slash on the base, the endpoint gets exactly one "/track" path
    // and the ip=0 query.
    EXPECT_EQ(MixpanelUsageConfiguration::endpointFor(QUrl(QStringLiteral("http://127.0.0.1:4567"))),
        QUrl(QStringLiteral("http://127.0.0.1:4567/track?ip=0")));
    EXPECT_EQ(MixpanelUsageConfiguration::endpointFor(QUrl(QStringLiteral("http://127.0.0.1:4567/"))),
        QUrl(QStringLiteral("http://127.0.0.1:4567/track?ip=0")));
}

} // namespace glimplet
