/*
 * Checks FontCatalogue::installed(), which maps a face name to the family holding it and a
 * requested family to an installed family with matching metrics. Face lookup accepts the
 * PostScript name or the full name and ignores letter case, but a bare family prefix or an empty
 * string finds nothing. Twin lookup answers for known families and stays empty for others instead
 * of falling back to the system family, which is reported on its own. The fixture skips each test
 * when the expected fonts are absent.
 */
#include "platform/images/FontCatalogue.h"

#include "support/QtPrinters.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

namespace glimplet {

// These rely on the fonts that scripts/setup installs: fonts-urw-base35 and fonts-dejavu-core.
class InstalledFontCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFontDatabase::hasFamily(QStringLiteral("Nimbus Sans")))
            GTEST_SKIP() << "fonts-urw-base35 is not installed";
    }
    // A default member initializer, so installed() runs when the fixture is constructed, before
    // SetUp can skip the test.
    const FontCatalogue& catalogue = FontCatalogue::installed();
};

TEST_F(InstalledFontCatalogue, FindsFacesByPostScriptAndFullName)
{
    EXPECT_EQ(catalogue.familyOfFace("NimbusSans-Bold"), "Nimbus Sans");
    EXPECT_EQ(catalogue.familyOfFace("Nimbus Sans Bold"), "Nimbus Sans");
    EXPECT_EQ(catalogue.familyOfFace("nimbussans-bold"), "Nimbus Sans");
    EXPECT_EQ(catalogue.familyOfFace("P052-Roman"), "P052");
    EXPECT_EQ(catalogue.familyOfFace("Futura-Bold"), std::nullopt);
    EXPECT_EQ(catalogue.familyOfFace("Nimbus"), std::nullopt);
    EXPECT_EQ(catalogue.familyOfFace(""), std::nullopt);
}

TEST_F(InstalledFontCatalogue, OffersMetricTwinsButNotTheGenericFallback)
{
    EXPECT_EQ(catalogue.metricTwin("Helvetica"), "Nimbus Sans");
    EXPECT_EQ(catalogue.metricTwin("Helvetica Neue"), "Nimbus Sans");
    EXPECT_EQ(catalogue.metricTwin("Courier"), "Nimbus Mono PS");
    EXPECT_EQ(catalogue.metricTwin("Palatino"), "P052");
    EXPECT_EQ(catalogue.metricTwin("Menlo"), "DejaVu Sans Mono");
    // Several installed families can serve as this twin, so any of the three listed is accepted.
    const auto times = catalogue.metricTwin("Times New Roman");
    ASSERT_TRUE(times.has_value());
    EXPECT_TRUE(*times == "Nimbus Roman" || *times == "Liberation Serif" || *times == "Tinos")
        << times->toStdString();
    EXPECT_EQ(catalogue.metricTwin("Futura"), std::nullopt);
    EXPECT_EQ(catalogue.metricTwin("Didot"), std::nullopt);
    EXPECT_FALSE(catalogue.systemFamily().isEmpty());
}

} // namespace glimplet
