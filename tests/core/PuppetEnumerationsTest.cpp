/*
 * Checks the raw string forms of the puppet and canvas enumerations: rawValues lists the cases in
 * a fixed order, and fromRaw maps a string back only on an exact, case-sensitive match. Anything
 * else gives nullopt, including a trailing space or an empty string. Celebrate is left out of
 * PuppetEmotion's rawValues yet still converts both ways.
 */
#include "core/CanvasBackground.h"
#include "core/PuppetEmotion.h"
#include "core/PuppetFacing.h"
#include "support/QtPrinters.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace glimplet {

TEST(PuppetEnumerations, ListTheirCasesInOrder)
{
    EXPECT_EQ(rawValues<PuppetFacing>(), (QStringList { "Front", "Left", "Right", "Back" }));
    EXPECT_EQ(rawValues<CanvasBackground>(), (QStringList { "Sunrise", "Ocean", "Graphite", "Paper" }));
    // The pickers never offer Celebrate, yet it is a value like any other.
    EXPECT_EQ(rawValues<PuppetEmotion>(), (QStringList { "Happy", "Surprised", "Concerned", "Confused" }));
    EXPECT_EQ(fromRaw<PuppetEmotion>("Celebrate"), PuppetEmotion::celebrate);
    EXPECT_EQ(toRaw(PuppetEmotion::celebrate), "Celebrate");
}

TEST(PuppetEnumerations, AcceptOnlyTheExactRawValues)
{
    EXPECT_EQ(fromRaw<PuppetFacing>("Back"), PuppetFacing::back);
    for (const char* wrong : { "back", "BACK", "Back ", "", "Behind" })
        EXPECT_EQ(fromRaw<PuppetFacing>(wrong), std::nullopt) << wrong;
    EXPECT_EQ(fromRaw<CanvasBackground>("Graphite"), CanvasBackground::graphite);
    EXPECT_EQ(fromRaw<CanvasBackground>("graphite"), std::nullopt);
    EXPECT_EQ(fromRaw<PuppetEmotion>("celebrate"), std::nullopt);
}

} // namespace glimplet
