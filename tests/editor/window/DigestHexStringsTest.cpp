/*
 * Checks that a digest's bytes become one lowercase two-digit hex string each, in byte order, that
 * no bytes give an empty list, and that the strings of a SHA-256 digest, joined, are its usual hex
 * text.
 */
#include "editor/window/DigestHexStrings.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

TEST(DigestHexStrings, OneLowercaseTwoDigitStringPerByte)
{
    const QStringList strings = sha256HexByteStrings(QByteArray::fromHex("0aff00107f80"));
    EXPECT_EQ(strings,
        (QStringList { QStringLiteral("0a"), QStringLiteral("ff"), QStringLiteral("00"), QStringLiteral("10"),
            QStringLiteral("7f"), QStringLiteral("80") }));
    EXPECT_TRUE(sha256HexByteStrings({}).isEmpty());
}

TEST(DigestHexStrings, JoinedTheyAreTheUsualSha256Text)
{
    const QByteArray digest = QCryptographicHash::hash("abc", QCryptographicHash::Sha256);
    const QStringList strings = sha256HexByteStrings(digest);
    // A SHA-256 digest is 32 bytes.
    ASSERT_EQ(strings.size(), 32);
    EXPECT_EQ(strings.join(QString()),
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

} // namespace
} // namespace glimplet
