/*
 * Checks that every CaptureError factory yields its own user-facing sentence, and that equality
 * depends on both the kind and the reason text.
 */
#include "capture/encoding/CaptureError.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace glimplet;

TEST(CaptureError, describesEveryCaseWithItsOwnSentence)
{
    struct Case {
        CaptureError error;
        QString message;
    };
    // An empty launch reason still keeps the prefix and its colon, so the message ends in ": ".
    // failed() with no reason falls back to a fixed generic sentence.
    const Case cases[] = {
        { CaptureError::launchFailed(QStringLiteral("No space left on device")),
            QStringLiteral("Glimplet could not start capture: No space left on device") },
        { CaptureError::launchFailed({}), QStringLiteral("Glimplet could not start capture: ") },
        { CaptureError::failed(QStringLiteral("Select an area on a single display.")),
            QStringLiteral("Select an area on a single display.") },
        { CaptureError::failed(), QStringLiteral("The screen capture did not complete.") },
        { CaptureError::cancelled(), QStringLiteral("Capture cancelled.") },
        { CaptureError::screenRecordingPermissionDenied(),
            QStringLiteral("Allow Glimplet in Settings → Privacy & Security → Screen & System Audio Recording, "
                           "then reopen Glimplet.") },
        { CaptureError::imageEncodingFailed(), QStringLiteral("Glimplet could not create the preview image.") },
    };
    // Only the message is compared here; the kind is checked separately below.
    for (const Case& c : cases)
        EXPECT_EQ(c.error.message(), c.message);
}

TEST(CaptureError, comparesByCaseAndReason)
{
    EXPECT_EQ(CaptureError::failed(QStringLiteral("a")), CaptureError::failed(QStringLiteral("a")));
    EXPECT_NE(CaptureError::failed(QStringLiteral("a")), CaptureError::failed(QStringLiteral("b")));
    // Both carry no reason, so they differ only by kind.
    EXPECT_NE(CaptureError::failed(), CaptureError::launchFailed({}));
    EXPECT_EQ(CaptureError::cancelled().kind(), CaptureError::Kind::cancelled);
}
