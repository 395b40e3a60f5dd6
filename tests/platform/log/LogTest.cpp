/*
 * Checks that log categories are named per subsystem and differ from one another.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace glimplet {

TEST(Log, EachSubsystemHasItsOwnCategory)
{
    EXPECT_STREQ(logCapture().categoryName(), "glimplet.capture");
    EXPECT_STRNE(logCapture().categoryName(), logEditor().categoryName());
}

} // namespace glimplet
