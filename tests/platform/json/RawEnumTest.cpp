/*
 * Checks how Tint maps to and from raw texts through its RawValues table. It covers the list of
 * offered cases, exact conversion in both directions, and strict reading of a JSON member into the
 * enum. Errors from that reading carry the reader's path.
 */
#include "platform/json/RawEnum.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Numbered out of order and with gaps, so nothing can lean on the case's number; one raw value is not
// ASCII and one case is hidden from the lists.
enum class Tint { amber = 7, slate = 2, rose = 40, secret = 3 };

} // namespace

// The table alone sets the order and the texts. A row marked RawListing::hidden still converts
// both ways but is left out of allCases.
template <> struct RawValues<Tint> {
    static constexpr RawCase<Tint> table[] = {
        { Tint::rose, "Rosé" },
        { Tint::amber, "Amber Glow" },
        { Tint::secret, "Secret", RawListing::hidden },
        { Tint::slate, "slate" },
    };
};

namespace {

// Collapses the reader's result to an optional, dropping the error text, so every refusal compares
// as nullopt.
std::optional<Tint> readTint(const char* document)
{
    const auto object = Json::parseObject(document);
    EXPECT_TRUE(object.has_value()) << document;
    const auto result
        = readRawEnum<Tint>(JsonReader(*object, QStringLiteral("style")), QStringLiteral("tint"));
    return result ? std::optional(*result) : std::nullopt;
}

} // namespace

TEST(RawEnum, ListsTheOfferedCasesInTheTablesOrder)
{
    // The list follows table order (rose, amber, slate), not the enum's numbers, and leaves out
    // secret.
    const std::span<const Tint> cases = allCases<Tint>();
    EXPECT_EQ(std::vector<Tint>(cases.begin(), cases.end()),
        (std::vector { Tint::rose, Tint::amber, Tint::slate }));
}

TEST(RawEnum, EveryCaseRoundTripsThroughItsRawText)
{
    const struct {
        Tint value;
        QString raw;
    } cases[] = {
        { Tint::rose, QStringLiteral("Rosé") },
        { Tint::amber, QStringLiteral("Amber Glow") },
        { Tint::secret, QStringLiteral("Secret") },
        { Tint::slate, QStringLiteral("slate") },
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(toRaw(entry.value), entry.raw);
        EXPECT_EQ(fromRaw<Tint>(entry.raw), entry.value) << entry.raw.toStdString();
    }
    // A value with no table row, here 5, converts to an empty QString.
    EXPECT_EQ(toRaw(static_cast<Tint>(5)), QString());
}

// Matching is exact: a change of case, surrounding spaces, a missing accent or the enum's number
// all fail.
TEST(RawEnum, DecodesOnlyTheExactRawText)
{
    for (const char* wrong :
        { "Slate", "slate ", " slate", "amber glow", "AmberGlow", "Rose", "", "7", "rose" })
        EXPECT_EQ(fromRaw<Tint>(QString::fromUtf8(wrong)), std::nullopt) << wrong;
}

TEST(RawEnum, ReadsAJsonMemberStrictly)
{
    EXPECT_EQ(readTint(R"({"tint": "Rosé"})"), Tint::rose);
    EXPECT_EQ(readTint(R"({"tint": "Secret"})"), Tint::secret);
    // Only a string is read, so 40 is refused though it is rose's number. Null and a missing
    // member fail because this reader requires the member.
    for (const char* refused : { R"({"tint": "rose"})", R"({"tint": 40})", R"({"tint": null})", R"({})" })
        EXPECT_EQ(readTint(refused), std::nullopt) << refused;

    const JsonReader reader(*Json::parseObject(R"({"tint": "Teal"})"), QStringLiteral("style"));
    const auto unknown = readRawEnum<Tint>(reader, QStringLiteral("tint"));
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().text(), QStringLiteral("style.tint: \"Teal\" is not a known value"));
}

TEST(RawEnum, ReadsAnOptionalJsonMemberAsAbsentOnlyWhenMissingOrNull)
{
    const auto read = [](const char* document) {
        return readOptionalRawEnum<Tint>(JsonReader(*Json::parseObject(document)), QStringLiteral("tint"));
    };
    using Read = std::expected<std::optional<Tint>, JsonError>;
    // The outer expected holds an error only for a wrong kind or unknown text. Null and a missing
    // member both give an empty inner optional.
    EXPECT_EQ(read(R"({"tint": "slate"})"), Read(std::optional(Tint::slate)));
    EXPECT_EQ(read(R"({"tint": null})"), Read(std::optional<Tint>()));
    EXPECT_EQ(read(R"({})"), Read(std::optional<Tint>()));
    EXPECT_FALSE(read(R"({"tint": "Slate"})").has_value());
    EXPECT_FALSE(read(R"({"tint": true})").has_value());
}

} // namespace glimplet
