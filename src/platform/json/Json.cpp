/*
 * Reads and writes the JSON documents the program stores. parseObject and parseArray turn bytes
 * into a checked top-level value. JsonReader then pulls typed members out of an object, each
 * through one converter whose error names the kind it found. encodePretty and encodeCompact write
 * a value back, but first refuse any non-finite number. Errors carry the dotted key path from
 * pathOf, so a reader given the path "page" reports errors such as "page.size: is missing". Dates
 * travel as seconds from 2001-01-01 UTC, UUIDs as 8-4-4-4-12 hex text and bytes as strict Base64.
 */
#include "platform/json/Json.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

namespace glimplet {

namespace {

// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC.
constexpr double kReferenceDateOffset = 978307200.0;

// Checks only the shape: exactly 36 characters, hex digits of either case in groups of 8, 4, 4, 4
// and 12, and a hyphen before every group but the first, so braces or spaces fail.
bool isUuidText(const QString& text)
{
    static constexpr int groups[] = { 8, 4, 4, 4, 12 };
    if (text.size() != 36)
        return false;
    int index = 0;
    for (int group = 0; group < 5; ++group) {
        // index runs across all groups; this test moves it past the hyphen before the group's
        // digits are read.
        if (group > 0 && text.at(index++) != QLatin1Char('-'))
            return false;
        for (int i = 0; i < groups[group]; ++i, ++index) {
            const char16_t c = text.at(index).unicode();
            const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
            if (!hex)
                return false;
        }
    }
    return true;
}

// Walks arrays and objects recursively. A leaf that is not a number counts as finite, so only a
// NaN or infinite double somewhere inside makes the whole value fail.
bool allFinite(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        return std::all_of(
            array.begin(), array.end(), [](const QJsonValue& item) { return allFinite(item); });
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        return std::all_of(
            object.begin(), object.end(), [](const QJsonValue& item) { return allFinite(item); });
    }
    default:
        return true;
    }
}

JsonResult<QByteArray> encode(const QJsonValue& value, QJsonDocument::JsonFormat format)
{
    // Checked before anything is written, because a value built with Json::number can hold NaN or
    // infinity.
    if (!allFinite(value))
        return std::unexpected(JsonError { {}, QStringLiteral("a number is not finite") });
    // QJsonObject keeps its keys sorted, so the document comes out sorted at every level.
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(format);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(format);
    // A lone scalar: write it as the only element of an array and take the brackets off.
    QByteArray text = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    // For 5 the array text is "[5]" and mid(1, 1) leaves "5"; a lone scalar is always written
    // compact, whatever format was asked for.
    return text.mid(1, text.size() - 2);
}

// Phrases a value's kind, with its article, for the "expected X, found Y" messages.
QString kindName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a Boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

} // namespace

JsonReader::JsonReader(QJsonObject object, QString path)
    : m_object(std::move(object))
    , m_path(std::move(path))
{ }

QString JsonReader::pathOf(const QString& key) const
{
    // Path "page" and key "size" give "page.size"; a reader with an empty path gives just "size".
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

bool JsonReader::has(const QString& key) const
{
    // value() gives Undefined for a missing key, so a missing key and an explicit null both count
    // as absent.
    const QJsonValue value = m_object.value(key);
    return !value.isUndefined() && !value.isNull();
}

JsonError JsonReader::error(const QString& key, const QString& message) const
{
    return JsonError { pathOf(key), message };
}

// Every typed reader is built from one converter: the optional form gives nullopt for a missing key or
// null, the required form turns that into an error.
#define GLIMPLET_JSON_READERS(Type, name, optionalName, convert)                                             \
    JsonResult<std::optional<Type>> JsonReader::optionalName(const QString& key) const                       \
    {                                                                                                        \
        if (!has(key))                                                                                       \
            return std::optional<Type>();                                                                    \
        auto converted = convert(m_object.value(key));                                                       \
        if (!converted)                                                                                      \
            return std::unexpected(error(key, converted.error()));                                           \
        return std::optional<Type>(std::move(*converted));                                                   \
    }                                                                                                        \
    JsonResult<Type> JsonReader::name(const QString& key) const                                              \
    {                                                                                                        \
        auto value = optionalName(key);                                                                      \
        if (!value)                                                                                          \
            return std::unexpected(value.error());                                                           \
        if (!*value)                                                                                         \
            return std::unexpected(error(                                                                    \
                key, m_object.contains(key) ? QStringLiteral("is null") : QStringLiteral("is missing")));    \
        return std::move(**value);                                                                           \
    }

namespace {

// The converters return a bare message; the generated readers prefix it with the key's path
// through error().
std::expected<bool, QString> toBool(const QJsonValue& value)
{
    if (!value.isBool())
        return std::unexpected(QStringLiteral("expected a Boolean, found ") + kindName(value));
    return value.toBool();
}

std::expected<double, QString> toNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::unexpected(QStringLiteral("expected a number, found ") + kindName(value));
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return std::unexpected(QStringLiteral("the number is not finite"));
    return number;
}

std::expected<qint64, QString> toInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::unexpected(QStringLiteral("expected an integer, found ") + kindName(value));
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    // toInteger returns its default when the double has a fraction or does not fit in qint64. The
    // smallest qint64 therefore serves as a marker, and a genuine value of that size is told apart
    // by comparing the double. So 3.0 gives 3, while 3.5 gives the marker and fails with "expected
    // an integer, found 3.5".
    const qint64 integer = value.toInteger(sentinel);
    if (integer == sentinel && value.toDouble() != static_cast<double>(sentinel))
        return std::unexpected(QStringLiteral("expected an integer, found %1").arg(value.toDouble()));
    return integer;
}

std::expected<QString, QString> toString(const QJsonValue& value)
{
    if (!value.isString())
        return std::unexpected(QStringLiteral("expected a string, found ") + kindName(value));
    return value.toString();
}

std::expected<QJsonObject, QString> toObject(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object, found ") + kindName(value));
    return value.toObject();
}

std::expected<QJsonArray, QString> toArray(const QJsonValue& value)
{
    if (!value.isArray())
        return std::unexpected(QStringLiteral("expected an array, found ") + kindName(value));
    return value.toArray();
}

std::expected<QByteArray, QString> toBase64(const QJsonValue& value)
{
    auto text = toString(value);
    if (!text)
        return std::unexpected(text.error());
    const QByteArray ascii = text->toLatin1();
    // The text is checked as bytes. A character that Latin-1 cannot hold does not come through as
    // a letter of the alphabet, so it fails one of these two checks.
    if (text->size() != ascii.size() || !Json::isStrictBase64(ascii))
        return std::unexpected(QStringLiteral("is not Base64"));
    // The strict check has already refused every stray character, so fromBase64's lenient decoding
    // sees only well-formed text.
    return QByteArray::fromBase64(ascii);
}

std::expected<QUuid, QString> toUuid(const QJsonValue& value)
{
    auto text = toString(value);
    if (!text)
        return std::unexpected(text.error());
    // parseUuid checks the hyphenated shape before QUuid sees the text, so forms QUuid would also
    // take, such as braced text, are refused.
    auto uuid = Json::parseUuid(*text);
    if (!uuid)
        return std::unexpected(QStringLiteral("is not a UUID"));
    return *uuid;
}

std::expected<QDateTime, QString> toDate(const QJsonValue& value)
{
    auto seconds = toNumber(value);
    // Both a non-number and a non-finite number end here, with wording about dates in place of
    // toNumber's message.
    if (!seconds)
        return std::unexpected(QStringLiteral("expected a date (a number), found ") + kindName(value));
    const QDateTime date = Json::dateFromSwiftReferenceSeconds(*seconds);
    // An invalid date means non-finite seconds or a millisecond count beyond the limit in
    // dateFromSwiftReferenceSeconds.
    if (!date.isValid())
        return std::unexpected(QStringLiteral("the date is out of range"));
    return date;
}

} // namespace

// Each line defines one pair of readers over one converter, for example optionalInteger and
// integer over toInteger.
GLIMPLET_JSON_READERS(bool, boolean, optionalBoolean, toBool)
GLIMPLET_JSON_READERS(qint64, integer, optionalInteger, toInteger)
GLIMPLET_JSON_READERS(double, number, optionalNumber, toNumber)
GLIMPLET_JSON_READERS(QString, string, optionalString, toString)
GLIMPLET_JSON_READERS(QJsonObject, objectValue, optionalObject, toObject)
GLIMPLET_JSON_READERS(QJsonArray, array, optionalArray, toArray)
GLIMPLET_JSON_READERS(QByteArray, base64, optionalBase64, toBase64)
GLIMPLET_JSON_READERS(QUuid, uuid, optionalUuid, toUuid)
GLIMPLET_JSON_READERS(QDateTime, date, optionalDate, toDate)

#undef GLIMPLET_JSON_READERS

JsonResult<QStringList> JsonReader::stringArray(const QString& key) const
{
    // Goes through array(), so a missing, null or non-array member fails with that reader's
    // message before any item is checked.
    auto items = array(key);
    if (!items)
        return std::unexpected(items.error());
    QStringList strings;
    strings.reserve(items->size());
    for (qsizetype i = 0; i < items->size(); ++i) {
        const QJsonValue item = items->at(i);
        // Stops at the first item that is not a string. The path stays the key and the index goes
        // into the message, e.g. "tags: item 2: expected a string, found a number".
        if (!item.isString())
            return std::unexpected(error(
                key, QStringLiteral("item %1: expected a string, found %2").arg(i).arg(kindName(item))));
        strings.append(item.toString());
    }
    return strings;
}

namespace Json {

namespace {

JsonResult<QJsonDocument> parseDocument(const QByteArray& bytes)
{
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // The parser's message and the byte offset into the input go into the error; the path stays
    // empty because no key was reached.
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(JsonError { {},
            QStringLiteral("not JSON (%1 at offset %2)")
                .arg(parseError.errorString())
                .arg(parseError.offset) });
    return document;
}

} // namespace

JsonResult<QJsonObject> parseObject(const QByteArray& bytes)
{
    auto document = parseDocument(bytes);
    if (!document)
        return std::unexpected(document.error());
    // A valid document whose top level is the other container kind is refused here.
    if (!document->isObject())
        return std::unexpected(JsonError { {}, QStringLiteral("expected an object") });
    return document->object();
}

JsonResult<QJsonArray> parseArray(const QByteArray& bytes)
{
    auto document = parseDocument(bytes);
    if (!document)
        return std::unexpected(document.error());
    if (!document->isArray())
        return std::unexpected(JsonError { {}, QStringLiteral("expected an array") });
    return document->array();
}

JsonResult<QByteArray> encodePretty(const QJsonValue& value)
{
    return encode(value, QJsonDocument::Indented);
}

JsonResult<QByteArray> encodeCompact(const QJsonValue& value)
{
    return encode(value, QJsonDocument::Compact);
}

QJsonValue number(double value)
{
    // Non-finite values are stored as given; encodePretty and encodeCompact refuse them later
    // through allFinite.
    return QJsonValue(value);
}

bool isStrictBase64(const QByteArray& text)
{
    // Padding is required. The length must be a multiple of four, at most two '=' may end it, and
    // every other character must be A–Z, a–z, 0–9, '+' or '/'. "QQ==" passes, "QQ" fails on its
    // length, and "Q===" fails because its third '=' lies in the body.
    if (text.size() % 4 != 0)
        return false;
    qsizetype padding = 0;
    if (text.endsWith("=="))
        padding = 2;
    else if (text.endsWith('='))
        padding = 1;
    const qsizetype body = text.size() - padding;
    for (qsizetype i = 0; i < body; ++i) {
        const char c = text.at(i);
        const bool valid = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '+' || c == '/';
        if (!valid)
            return false;
    }
    return true;
}

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parseUuid(const QString& text)
{
    if (!isUuidText(text))
        return std::nullopt;
    // isUuidText has already fixed the shape, so fromString sees only 8-4-4-4-12 hex text here.
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return uuid;
}

double swiftReferenceSeconds(const QDateTime& date)
{
    // Milliseconds since the Unix epoch, shifted to the 2001 reference: 2001-01-01 00:00:01.5 UTC
    // gives 1.5.
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0 - kReferenceDateOffset;
}

QDateTime dateFromSwiftReferenceSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return {};
    // Rounded to whole milliseconds, the precision QDateTime keeps: 1.5 seconds gives 978307201500
    // ms.
    const double milliseconds = std::round((seconds + kReferenceDateOffset) * 1000.0);
    // QDateTime holds years up to about ±292 million; beyond that the number means nothing.
    constexpr double limit = 9.0e18;
    // 9e18 lies below the largest qint64 (about 9.22e18), so the cast below stays in range.
    if (std::fabs(milliseconds) > limit)
        return {};
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(milliseconds), QTimeZone::utc());
}

} // namespace Json

} // namespace glimplet
