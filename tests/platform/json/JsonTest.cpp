/*
 * Checks the strict JSON layer: a JsonReader that reads one member by kind and refuses anything
 * else, the whole-document parsers, the key-sorting encoders and the date and UUID conversions.
 * Most reader cases sit in one table. Each row parses a document, applies one reader call to the
 * member "v" and turns the outcome into text through show or showOptional. That way a value, an
 * absence and a refusal all compare as strings. The path given to a JsonReader prefixes its error
 * texts, and an encoder returns a value only when every number in the tree is finite.
 */
#include "platform/json/Json.h"

#include <QTimeZone>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace glimplet {
namespace {

// One reader applied to the member "v" of a document; the outcome as text, so one table holds every kind.
struct ReadCase {
    // Parsed by Json::parseObject before the reader runs, so it must be a whole object, or the
    // loop below stops the test.
    const char* document;
    std::function<QString(const JsonReader&)> read;
    QString expected; // "error" for a refused value
};

// Renders a required read: the value through text when the result holds one, otherwise the word
// "error". T is written out at each call because it cannot be deduced when a lambda is passed for
// the std::function parameter.
template <typename T> QString show(const JsonResult<T>& result, std::function<QString(const T&)> text)
{
    return result ? text(*result) : QStringLiteral("error");
}

// Renders an optional read, whose result nests an optional: a refused read gives "error", a
// missing or null member gives "absent", and only a present value reaches text.
QString showOptional(const auto& result, auto text)
{
    if (!result)
        return QStringLiteral("error");
    return *result ? text(**result) : QStringLiteral("absent");
}

// Seventeen significant digits show a double exactly, so 0.1 appears as 0.10000000000000001 and
// any rounding in the reader would change the text.
const auto number = [](double v) { return QString::number(v, 'g', 17); };
const auto integer = [](qint64 v) { return QString::number(v); };
const auto boolean = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
const auto text = [](const QString& v) { return v; };
const auto bytes = [](const QByteArray& v) { return QString::fromLatin1(v); };
const auto uuid = [](const QUuid& v) { return Json::uuidText(v); };
const auto date = [](const QDateTime& v) { return v.toUTC().toString(Qt::ISODateWithMs); };
const QString v = QStringLiteral("v");

// Each reader accepts only its own kind. A value that could be converted, such as the string
// "true" or "3", is an error, and a required reader treats null like a missing member.
TEST(JsonReader, ReadsStrictlyByKind)
{
    // Integers accept a double only when it is whole and fits qint64: 3.0 gives 3, while 3.5 and
    // 1e20 fail, and the most negative qint64 survives exactly. Dates count seconds from
    // 2001-01-01 UTC, so -978307200 lands on 1970-01-01 and 1e300 is refused.
    const std::vector<ReadCase> cases = {
        // required / optional / null / missing
        { R"({"v": true})", [](auto& r) { return show<bool>(r.boolean(v), boolean); }, "true" },
        { R"({"v": null})", [](auto& r) { return show<bool>(r.boolean(v), boolean); }, "error" },
        { R"({})", [](auto& r) { return show<bool>(r.boolean(v), boolean); }, "error" },
        { R"({"v": null})", [](auto& r) { return showOptional(r.optionalBoolean(v), boolean); }, "absent" },
        { R"({})", [](auto& r) { return showOptional(r.optionalBoolean(v), boolean); }, "absent" },
        { R"({"v": 1})", [](auto& r) { return showOptional(r.optionalBoolean(v), boolean); }, "error" },
        { R"({"v": "true"})", [](auto& r) { return show<bool>(r.boolean(v), boolean); }, "error" },
        // integer vs double
        { R"({"v": 3})", [](auto& r) { return show<qint64>(r.integer(v), integer); }, "3" },
        { R"({"v": 3.0})", [](auto& r) { return show<qint64>(r.integer(v), integer); }, "3" },
        { R"({"v": 3.5})", [](auto& r) { return show<qint64>(r.integer(v), integer); }, "error" },
        { R"({"v": -9223372036854775808})", [](auto& r) { return show<qint64>(r.integer(v), integer); },
            "-9223372036854775808" },
        { R"({"v": 1e20})", [](auto& r) { return show<qint64>(r.integer(v), integer); }, "error" },
        { R"({"v": "3"})", [](auto& r) { return show<qint64>(r.integer(v), integer); }, "error" },
        { R"({"v": 3})", [](auto& r) { return show<double>(r.number(v), number); }, "3" },
        { R"({"v": 0.1})", [](auto& r) { return show<double>(r.number(v), number); }, "0.10000000000000001" },
        { R"({"v": false})", [](auto& r) { return show<double>(r.number(v), number); }, "error" },
        { R"({"v": 2.5})", [](auto& r) { return showOptional(r.optionalNumber(v), number); }, "2.5" },
        // strings and string arrays
        { R"({"v": "a"})", [](auto& r) { return show<QString>(r.string(v), text); }, "a" },
        { R"({"v": 1})", [](auto& r) { return show<QString>(r.string(v), text); }, "error" },
        { R"({"v": ["a", "b"]})",
            [](auto& r) { return show<QStringList>(r.stringArray(v), [](auto& l) { return l.join(','); }); },
            "a,b" },
        { R"({"v": ["a", 1]})",
            [](auto& r) { return show<QStringList>(r.stringArray(v), [](auto& l) { return l.join(','); }); },
            "error" },
        { R"({"v": {}})",
            [](auto& r) { return show<QJsonArray>(r.array(v), [](auto&) { return QString("array"); }); },
            "error" },
        { R"({"v": []})",
            [](auto& r) {
                return show<QJsonObject>(r.objectValue(v), [](auto&) { return QString("object"); });
            },
            "error" },
        // strict Base64
        { R"({"v": "aGk="})", [](auto& r) { return show<QByteArray>(r.base64(v), bytes); }, "hi" },
        { R"({"v": ""})", [](auto& r) { return show<QByteArray>(r.base64(v), bytes); }, "" },
        { R"({"v": "aGk"})", [](auto& r) { return show<QByteArray>(r.base64(v), bytes); }, "error" },
        { R"({"v": "aG k="})", [](auto& r) { return show<QByteArray>(r.base64(v), bytes); }, "error" },
        { R"({"v": "aGk=\n"})", [](auto& r) { return show<QByteArray>(r.base64(v), bytes); }, "error" },
        { R"({"v": "aG-_"})", [](auto& r) { return show<QByteArray>(r.base64(v), bytes); }, "error" },
        { R"({"v": "a=Gk"})", [](auto& r) { return show<QByteArray>(r.base64(v), bytes); }, "error" },
        // UUIDs: either case in, upper case out, no braces
        { R"({"v": "0f8fad5b-d9cb-469f-a165-70867728950e"})",
            [](auto& r) { return show<QUuid>(r.uuid(v), uuid); }, "0F8FAD5B-D9CB-469F-A165-70867728950E" },
        { R"({"v": "{0F8FAD5B-D9CB-469F-A165-70867728950E}"})",
            [](auto& r) { return show<QUuid>(r.uuid(v), uuid); }, "error" },
        { R"({"v": "0F8FAD5BD9CB469FA16570867728950E"})",
            [](auto& r) { return show<QUuid>(r.uuid(v), uuid); }, "error" },
        { R"({"v": "0F8FAD5B-D9CB-469F-A165-70867728950G"})",
            [](auto& r) { return show<QUuid>(r.uuid(v), uuid); }, "error" },
        // dates: seconds since 2001-01-01 UTC
        { R"({"v": 0})", [](auto& r) { return show<QDateTime>(r.date(v), date); },
            "2001-01-01T00:00:00.000Z" },
        { R"({"v": 757382400.5})", [](auto& r) { return show<QDateTime>(r.date(v), date); },
            "2025-01-01T00:00:00.500Z" },
        { R"({"v": -978307200})", [](auto& r) { return show<QDateTime>(r.date(v), date); },
            "1970-01-01T00:00:00.000Z" },
        { R"({"v": "2025-01-01"})", [](auto& r) { return show<QDateTime>(r.date(v), date); }, "error" },
        { R"({"v": 1e300})", [](auto& r) { return show<QDateTime>(r.date(v), date); }, "error" },
    };
    // ASSERT_TRUE ends the whole test at the first document that fails to parse. Every check
    // carries the document, so a failing row can be found.
    for (const ReadCase& c : cases) {
        auto object = Json::parseObject(c.document);
        ASSERT_TRUE(object) << c.document;
        EXPECT_EQ(c.read(JsonReader(*object)), c.expected) << c.document;
    }
}

TEST(JsonReader, ErrorsNameThePathAndTheFault)
{
    // The second argument is the path of the object. Each error text joins it, a dot and the key,
    // then names the fault: the expected and found kinds, null, or missing.
    JsonReader reader(*Json::parseObject(R"({"n": null, "s": 1})"), QStringLiteral("layers[2]"));
    EXPECT_EQ(reader.string("s").error().text(), "layers[2].s: expected a string, found a number");
    EXPECT_EQ(reader.string("n").error().text(), "layers[2].n: is null");
    EXPECT_EQ(reader.string("m").error().text(), "layers[2].m: is missing");
}

// Only a complete object or array of the asked-for kind passes: trailing text, empty input, the
// wrong top-level kind and the literal NaN are all refused.
TEST(Json, ParsesOnlyWholeDocumentsOfTheRightShape)
{
    EXPECT_TRUE(Json::parseObject("{}"));
    EXPECT_FALSE(Json::parseObject("[]"));
    EXPECT_FALSE(Json::parseObject("{} x"));
    EXPECT_FALSE(Json::parseObject(""));
    EXPECT_FALSE(Json::parseObject(R"({"a": NaN})"));
    EXPECT_TRUE(Json::parseArray("[1]"));
    EXPECT_FALSE(Json::parseArray("{}"));
}

// Both encoders sort keys at every depth, so alpha precedes list and zeta, and a precedes b inside
// alpha. The pretty form indents by four spaces and ends with a newline; the compact form has
// neither spaces nor a newline.
TEST(Json, EncodesSortedPrettyAndRefusesNonFiniteNumbers)
{
    const QJsonObject document { { "zeta", 1 }, { "alpha", QJsonObject { { "b", 2.5 }, { "a", true } } },
        { "list", QJsonArray { "x", 3 } } };
    const QByteArray expected = "{\n"
                                "    \"alpha\": {\n"
                                "        \"a\": true,\n"
                                "        \"b\": 2.5\n"
                                "    },\n"
                                "    \"list\": [\n"
                                "        \"x\",\n"
                                "        3\n"
                                "    ],\n"
                                "    \"zeta\": 1\n"
                                "}\n";
    EXPECT_EQ(Json::encodePretty(document).value(), expected);
    EXPECT_EQ(
        Json::encodeCompact(document).value(), R"({"alpha":{"a":true,"b":2.5},"list":["x",3],"zeta":1})");
    // A whole double is written without a fraction, so 2 encodes as 2, not 2.0.
    EXPECT_EQ(Json::encodeCompact(Json::number(2)).value(), "2");

    // A non-finite number refuses the whole document even when nested in an array inside an
    // object, and also as a bare value.
    for (double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity() }) {
        EXPECT_FALSE(Json::encodePretty(QJsonObject { { "deep", QJsonArray { 1, Json::number(bad) } } }));
        EXPECT_FALSE(Json::encodeCompact(Json::number(bad)));
    }
}

TEST(Json, DatesAndUuidsRoundTrip)
{
    // 1735689600250 ms after 1970 is 1735689600.25 s. Subtracting the 978307200 s from 1970 to
    // 2001 gives 757382400.25, which must hold in both directions.
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(1735689600250, QTimeZone::utc());
    EXPECT_DOUBLE_EQ(Json::swiftReferenceSeconds(moment), 757382400.25);
    EXPECT_EQ(Json::dateFromSwiftReferenceSeconds(757382400.25), moment);
    // A NaN count of seconds yields an invalid QDateTime, not some arbitrary date.
    EXPECT_FALSE(Json::dateFromSwiftReferenceSeconds(std::nan("")).isValid());

    // uuidText writes 36 upper-case characters, hyphenated and without braces, and parseUuid also
    // accepts lower case, so a random id survives the round trip.
    const QUuid id = QUuid::createUuid();
    const QString textForm = Json::uuidText(id);
    EXPECT_EQ(textForm, textForm.toUpper());
    EXPECT_EQ(textForm.size(), 36);
    EXPECT_EQ(Json::parseUuid(textForm.toLower()), id);
    EXPECT_EQ(Json::parseUuid("00000000-0000-0000-0000-000000000000"), QUuid());
    EXPECT_EQ(Json::parseUuid("not a uuid"), std::nullopt);
}

} // namespace
} // namespace glimplet
