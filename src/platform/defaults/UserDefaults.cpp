/*
 * Keeps typed user settings in a QVariantMap, loads them once from a JSON file at construction,
 * and writes them back in batches. A value handed to setValue is first reduced by normalized to a
 * few stored kinds. encoded turns it into JSON that keeps that kind on disk, and decoded turns it
 * back on load. The typed readers convert between kinds with the leading-text parsers below. A
 * write marks the map dirty and queues at most one flush per event-loop turn; flush is the only
 * code that writes the file, and it refuses while another holder owns the lock file taken in the
 * constructor.
 */
#include "platform/defaults/UserDefaults.h"

#include "platform/files/FileOps.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace glimplet {

// How the typed readers convert what is stored. Rows are the stored kind, columns the reader; "–" is the
// reader's empty answer (false, 0, 0.0 or nullopt). This is what the desktop defaults this program grew up
// with do, string reader included: numbers read as text give their decimal form.
//
// stored      | boolValue               | integer                       | doubleValue        | string
// ------------+-------------------------+-------------------------------+--------------------+-------------------
// bool        | itself                  | 1 / 0                         | 1.0 / 0.0          | "1" / "0"
// integer     | non-zero                | itself                        | itself             | decimal text
// double      | non-zero (NaN: true)    | truncated toward zero,        | itself             | shortest text:
//             |                         | clamped to 64 bits, NaN → 0   |                    | "8", "2.5",
//             "inf"
// string      | after white space, a    | its leading integer ("12abc"  | its leading decimal| itself
//             | sign and zeros, the     | → 12, "3.7" → 3, clamped),    | number ("2.5s" →   |
//             | first character is one  | else 0                        | 2.5, "1e3" → 1000),|
//             | of YyTt1-9 ("YES",      |                               | else 0             |
//             | "true", "1", "-2")      |                               |                    |
// data        | –                       | –                             | –                  | –
// array       | –                       | –                             | –                  | –
// dictionary  | –                       | –                             | –                  | –
// absent      | –                       | –                             | –                  | –
//
// data(), array() and dictionary() give only a stored value of their own kind; stringArray() gives an array
// whose every element is a string; url() gives a string holding an absolute path ("~" expanded) or a URL
// with a scheme. Nothing else converts.
//
// The file keeps each value's kind across a restart: Booleans, integers, strings and arrays are plain JSON,
// and the kinds JSON cannot tell apart are tagged objects with one member: {"double": 8} (also "nan",
// "inf", "-inf"), {"data": "<Base64>"}, {"dictionary": {...}}.

namespace {

// Member names of the one-member objects that tag the kinds plain JSON cannot keep apart. decoded
// matches these exact strings, so an older file using a changed tag would load as damaged.
const QString kDoubleTag = QStringLiteral("double");
const QString kDataTag = QStringLiteral("data");
const QString kDictionaryTag = QStringLiteral("dictionary");

// Brings a value handed in by a caller to one of the stored kinds, or nullopt when it has none.
std::optional<QVariant> normalized(const QVariant& value)
{
    // Every integer type becomes qint64 and float becomes double, so encoded and the readers only
    // ever meet LongLong and Double. Any type not listed, such as QUrl, yields nullopt, and
    // setValue refuses it.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(value.toLongLong());
    // Unsigned values above qint64's maximum cannot stay integers, so they are stored as doubles:
    // 2^64-1 becomes the double 2^64 and loses its low bits.
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        if (unsignedValue <= static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            return QVariant(static_cast<qint64>(unsignedValue));
        return QVariant(static_cast<double>(unsignedValue));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QString:
        return QVariant(value.toString());
    case QMetaType::QByteArray:
        return QVariant(value.toByteArray());
    case QMetaType::QStringList:
    // One element without a stored kind rejects the whole list, so a list is never stored in part;
    // QStringList elements all become strings.
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& item : value.toList()) {
            auto converted = normalized(item);
            if (!converted)
                return std::nullopt;
            list.append(*converted);
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap:
    // A QVariantHash comes out as a QVariantMap, so its keys read back sorted; as with lists, one
    // unstorable member rejects the whole map.
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) {
            auto converted = normalized(it.value());
            if (!converted)
                return std::nullopt;
            map.insert(it.key(), *converted);
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

// Handles only what normalized produces; any other type reaches Q_UNREACHABLE. Every double is
// tagged, even 8.0, because decoded would read a bare 8 back as an integer.
QJsonValue encoded(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // JSON has no NaN or infinity, so these travel as the three strings that decoded
        // recognises.
        if (std::isnan(number))
            return QJsonObject { { kDoubleTag, QStringLiteral("nan") } };
        if (std::isinf(number))
            return QJsonObject { { kDoubleTag,
                number > 0 ? QStringLiteral("inf") : QStringLiteral("-inf") } };
        return QJsonObject { { kDoubleTag, number } };
    }
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        // Base64 text is plain ASCII, so fromLatin1 keeps every character.
        return QJsonObject { { kDataTag, QString::fromLatin1(value.toByteArray().toBase64()) } };
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& item : value.toList())
            array.append(encoded(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), encoded(it.value()));
        // The map is wrapped under its tag, so a stored dictionary whose only key is "double" or
        // "data" is never mistaken for a tagged value on load.
        return QJsonObject { { kDictionaryTag, object } };
    }
    default:
        Q_UNREACHABLE();
        return QJsonValue();
    }
}

// The inverse of encoded. It returns an error text for anything encoded never writes: null,
// untagged objects, unknown tags and malformed tagged values. An error anywhere inside an array or
// dictionary fails the whole value, and load then skips that key.
std::expected<QVariant, QString> decoded(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return QVariant(value.toBool());
    case QJsonValue::Double: {
        // Qt keeps a number written without a fraction or exponent as an integer.
        const QVariant number = value.toVariant();
        // So 12 loads as the qint64 12 and 12.5 as a double, and a number edited into the file by
        // hand keeps the kind its text shows.
        if (number.typeId() == QMetaType::LongLong)
            return number;
        return QVariant(value.toDouble());
    }
    case QJsonValue::String:
        return QVariant(value.toString());
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& item : value.toArray()) {
            auto converted = decoded(item);
            if (!converted)
                return converted;
            list.append(*converted);
        }
        return QVariant(list);
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // encoded never writes a plain object, so any object must be one of the three one-member
        // tags; {} or an object with two members counts as damage.
        if (object.size() != 1)
            return std::unexpected(QStringLiteral("an object that is no tagged value"));
        const QString tag = object.begin().key();
        const QJsonValue inner = object.begin().value();
        if (tag == kDoubleTag) {
            // A numeric inner value is taken as it stands; only the three strings stand for
            // non-finite values, and any other inner value is an error.
            if (inner.isDouble())
                return QVariant(inner.toDouble());
            const QString text = inner.toString();
            if (text == QStringLiteral("nan"))
                return QVariant(std::numeric_limits<double>::quiet_NaN());
            if (text == QStringLiteral("inf"))
                return QVariant(std::numeric_limits<double>::infinity());
            if (text == QStringLiteral("-inf"))
                return QVariant(-std::numeric_limits<double>::infinity());
            return std::unexpected(QStringLiteral("a double that is no number"));
        }
        if (tag == kDataTag) {
            const QByteArray text = inner.toString().toLatin1();
            // QByteArray::fromBase64 with default options skips characters outside the alphabet,
            // so the text must first pass Json::isStrictBase64. A non-string inner value fails
            // here too.
            if (!inner.isString() || !Json::isStrictBase64(text))
                return std::unexpected(QStringLiteral("data that is not Base64"));
            return QVariant(QByteArray::fromBase64(text));
        }
        // The dictionary tag needs an object inside it; with any other inner value it falls
        // through to the unknown-tag error.
        if (tag == kDictionaryTag && inner.isObject()) {
            QVariantMap map;
            const QJsonObject members = inner.toObject();
            for (auto it = members.begin(); it != members.end(); ++it) {
                auto converted = decoded(it.value());
                if (!converted)
                    return converted;
                map.insert(it.key(), *converted);
            }
            return QVariant(map);
        }
        return std::unexpected(QStringLiteral("an unknown tag \"%1\"").arg(tag));
    }
    // Null and undefined carry no kind, so decoded reports them as damage.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::unexpected(QStringLiteral("null"));
}

// The start of `text` after white space, as Latin-1 for the number parsers.
QByteArray leadingText(const QString& text)
{
    // Skips leading white space, then copies characters only up to the first non-ASCII one, so the
    // parsers work on plain bytes: "  12€" gives "12".
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    QByteArray bytes;
    for (qsizetype i = start; i < text.size() && text.at(i).unicode() < 0x80; ++i)
        bytes.append(static_cast<char>(text.at(i).unicode()));
    return bytes;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads an optional sign, then decimal digits up to the first other character. With no digits it
// returns 0, so "abc" and "-" both read 0 and "3.7" reads 3.
qint64 leadingInteger(const QString& text)
{
    const QByteArray bytes = leadingText(text);
    qsizetype index = 0;
    bool negative = false;
    if (index < bytes.size() && (bytes[index] == '+' || bytes[index] == '-'))
        negative = bytes[index++] == '-';
    qint64 result = 0;
    for (; index < bytes.size() && isDigit(bytes[index]); ++index) {
        const int digit = bytes[index] - '0';
        // Saturates before result * 10 + digit could pass the maximum. "-9223372036854775808"
        // reaches this branch at its last digit and so still gives exactly the minimum, while
        // "9223372036854775807" passes the check and lands on the maximum.
        if (result > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        result = result * 10 + digit;
    }
    return negative ? -result : result;
}

// Measures the longest leading decimal number by hand (sign, digits, optional fraction, and an
// exponent only when digits follow it), then parses exactly that span. "2.5s" parses as 2.5, and
// "1e" parses as 1 because the dangling exponent is left out.
double leadingDouble(const QString& text)
{
    const QByteArray bytes = leadingText(text);
    qsizetype end = 0;
    if (end < bytes.size() && (bytes[end] == '+' || bytes[end] == '-'))
        ++end;
    const qsizetype signEnd = end;
    qsizetype digits = 0;
    for (; end < bytes.size() && isDigit(bytes[end]); ++end)
        ++digits;
    if (end < bytes.size() && bytes[end] == '.') {
        ++end;
        for (; end < bytes.size() && isDigit(bytes[end]); ++end)
            ++digits;
    }
    // Without a digit before or after the point ("", "-", ".", "abc") there is nothing to parse,
    // so the answer is 0.
    if (digits == 0)
        return 0.0;
    if (end < bytes.size() && (bytes[end] == 'e' || bytes[end] == 'E')) {
        qsizetype exponent = end + 1;
        if (exponent < bytes.size() && (bytes[exponent] == '+' || bytes[exponent] == '-'))
            ++exponent;
        if (exponent < bytes.size() && isDigit(bytes[exponent])) {
            end = exponent;
            while (end < bytes.size() && isDigit(bytes[end]))
                ++end;
        }
    }
    // from_chars takes no leading '+'.
    const char* first = bytes.constData() + (bytes[0] == '+' ? 1 : 0);
    double result = 0.0;
    const auto [stop, error] = std::from_chars(first, bytes.constData() + end, result);
    Q_UNUSED(stop);
    // When from_chars finds the value out of range, the exponent's sign decides the result:
    // "1e999" gives infinity, "-1e999" minus infinity, and "1e-999" zero. The exponent was only
    // kept when a digit follows it, so bytes.at(i + 1) exists.
    if (error == std::errc::result_out_of_range) {
        const bool negative = bytes[0] == '-';
        // Too small to hold rounds to zero; too large saturates.
        const bool tooLarge = [&] {
            for (qsizetype i = signEnd; i < end; ++i) {
                if (bytes[i] == 'e' || bytes[i] == 'E')
                    return bytes.at(i + 1) != '-';
            }
            return true;
        }();
        const double magnitude = tooLarge ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -magnitude : magnitude;
    }
    return result;
}

// Skips one sign and any zeros, then judges by the next character alone. "YES", "true", "-2" and
// "007" give true. "0", "000", "no", "" and even "0.5" give false, because '.' follows the skipped
// zero.
bool boolFromString(const QString& text)
{
    const QByteArray bytes = leadingText(text);
    qsizetype index = 0;
    if (index < bytes.size() && (bytes[index] == '+' || bytes[index] == '-'))
        ++index;
    while (index < bytes.size() && bytes[index] == '0')
        ++index;
    if (index >= bytes.size())
        return false;
    const char c = bytes[index];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

// NaN and values outside qint64 are handled before the cast, because casting them would be
// undefined behaviour. The cast then truncates: 2.9 gives 2, -2.9 gives -2, 1e19 gives the
// maximum, and -2^63 gives exactly the minimum.
qint64 integerFromDouble(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace

// Created on the first call and never deleted by this code. The static holds a raw pointer, so no
// destructor flush runs at exit, and saving relies on the two hooks set up below.
UserDefaults& UserDefaults::standard()
{
    static UserDefaults* instance = [] {
        auto* defaults = new UserDefaults(standardPath());
        // The quit hook is connected only if an application object exists at the first call; the
        // post routine is added either way.
        if (auto* application = QCoreApplication::instance()) {
            QObject::connect(
                application, &QCoreApplication::aboutToQuit, defaults, [defaults] { defaults->flush(); });
        }
        // Also when the application object goes without a regular quit.
        qAddPostRoutine([] { UserDefaults::standard().flush(); });
        return defaults;
    }();
    return *instance;
}

QString UserDefaults::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Glimplet/defaults.json");
}

// The lock is taken before loading, so m_lockedOut is settled before any write can be scheduled.
// The file is read whether or not the lock was won.
UserDefaults::UserDefaults(QString filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
{
    takeLock();
    load();
}

// With an empty path no lock is taken and m_lockedOut stays false, so isWriter reports true for
// memory-only defaults.
void UserDefaults::takeLock()
{
    if (m_filePath.isEmpty())
        return;
    const QString folder = QFileInfo(m_filePath).absolutePath();
    // The folder is made first because the lock file sits beside the defaults file.
    if (auto made = FileOps::makeFolder(folder, 0700); !made)
        return; // the first write reports it
    FileResult<FileLock> lock = FileLock::tryLock(m_filePath + QStringLiteral(".lock"));
    if (lock) {
        m_lock = std::move(*lock);
    } else if (lock.error().kind == FileError::Kind::Exists) {
        m_lockedOut = true;
    } else {
        // Without a lock file (a read-only folder, say) writes go ahead unguarded and fail or not on
        // their own.
        qCWarning(logPlatform).noquote() << "Cannot lock the user defaults:" << lock.error().message;
    }
}

UserDefaults::~UserDefaults()
{
    flush();
}

// Runs once, from the constructor. A missing file starts an empty map and is not damage.
// Undecodable members are skipped one by one so the rest still load, and each one sets m_damaged,
// so the next flush keeps the old file aside before replacing it.
void UserDefaults::load()
{
    if (m_filePath.isEmpty())
        return;
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // What cannot be read is kept aside like a damaged file before the first write.
        qCWarning(logPlatform).noquote()
            << "Cannot read the user defaults" << m_filePath << ":" << file.errorString();
        m_damaged = true;
        return;
    }
    auto document = Json::parseObject(file.readAll());
    if (!document) {
        qCWarning(logPlatform).noquote()
            << "The user defaults" << m_filePath << "are damaged:" << document.error().text();
        m_damaged = true;
        return;
    }
    for (auto it = document->begin(); it != document->end(); ++it) {
        auto value = decoded(it.value());
        if (!value) {
            qCWarning(logPlatform).noquote()
                << "The user default" << it.key() << "in" << m_filePath << "is damaged:" << value.error();
            m_damaged = true;
            continue;
        }
        m_values.insert(it.key(), *value);
    }
}

bool UserDefaults::contains(const QString& key) const
{
    return m_values.contains(key);
}

std::optional<QVariant> UserDefaults::object(const QString& key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

bool UserDefaults::boolValue(const QString& key) const
{
    // QVariantMap::value gives an invalid QVariant for an absent key, which falls to the default
    // case, as data, arrays and dictionaries do.
    const QVariant value = m_values.value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong() != 0;
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    case QMetaType::QString:
        return boolFromString(value.toString());
    default:
        return false;
    }
}

qint64 UserDefaults::integer(const QString& key) const
{
    const QVariant value = m_values.value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return integerFromDouble(value.toDouble());
    case QMetaType::QString:
        return leadingInteger(value.toString());
    default:
        return 0;
    }
}

double UserDefaults::doubleValue(const QString& key) const
{
    const QVariant value = m_values.value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::LongLong:
        // Integers beyond 2^53 lose precision here: 9007199254740993 reads as 9007199254740992.
        return static_cast<double>(value.toLongLong());
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return leadingDouble(value.toString());
    default:
        return 0.0;
    }
}

std::optional<QString> UserDefaults::string(const QString& key) const
{
    const QVariant value = m_values.value(key);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // FloatingPointShortest gives the fewest digits that read back as the same double, so 0.1
        // reads "0.1" rather than a long expansion.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    const QVariant value = m_values.value(key);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

std::optional<QVariantList> UserDefaults::array(const QString& key) const
{
    const QVariant value = m_values.value(key);
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return value.toList();
}

std::optional<QVariantMap> UserDefaults::dictionary(const QString& key) const
{
    const QVariant value = m_values.value(key);
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

std::optional<QStringList> UserDefaults::stringArray(const QString& key) const
{
    // One non-string element, even a number that string() would convert, makes the whole answer
    // nullopt. An empty stored array gives an empty list.
    const auto list = array(key);
    if (!list)
        return std::nullopt;
    QStringList strings;
    strings.reserve(list->size());
    for (const QVariant& item : *list) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        strings.append(item.toString());
    }
    return strings;
}

std::optional<QUrl> UserDefaults::url(const QString& key) const
{
    const QVariant value = m_values.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString();
    // Text with a leading slash is taken as a local path and is never parsed as a URL.
    if (text.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(text);
    // Only "~" alone or a "~/" prefix is expanded: "~/x" becomes the home folder followed by "/x".
    // "~user" goes on to the URL branch and, having no scheme, gives nullopt.
    if (text == QStringLiteral("~") || text.startsWith(QStringLiteral("~/")))
        return QUrl::fromLocalFile(QDir::homePath() + text.mid(1));
    // StrictMode rejects malformed text. A relative reference such as "docs/a" parses but has no
    // scheme, so it also gives nullopt.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

void UserDefaults::setBool(const QString& key, bool value)
{
    setValue(key, QVariant(value));
}

void UserDefaults::setInteger(const QString& key, qint64 value)
{
    setValue(key, QVariant(value));
}

void UserDefaults::setDouble(const QString& key, double value)
{
    setValue(key, QVariant(value));
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    setValue(key, QVariant(value));
}

void UserDefaults::setData(const QString& key, const QByteArray& value)
{
    setValue(key, QVariant(value));
}

void UserDefaults::setArray(const QString& key, const QVariantList& value)
{
    setValue(key, QVariant(value));
}

void UserDefaults::setDictionary(const QString& key, const QVariantMap& value)
{
    setValue(key, QVariant(value));
}

void UserDefaults::setUrl(const QString& key, const QUrl& value)
{
    setValue(key, QVariant(value.toString(QUrl::FullyEncoded)));
}

void UserDefaults::remove(const QString& key)
{
    // Removing a key that is absent neither schedules a write nor emits changed.
    if (m_values.remove(key) == 0)
        return;
    scheduleWrite();
    Q_EMIT changed(key);
}

// The copy goes through setValue, so it is written to disk and emits changed for the ".damaged"
// key. The original value stays under key until the caller replaces it.
void UserDefaults::keepAside(const QString& key)
{
    const auto found = m_values.constFind(key);
    if (found == m_values.cend())
        return;
    const QString asideKey = key + QStringLiteral(".damaged");
    qCWarning(logPlatform).noquote() << "Kept the unreadable value of" << key << "aside as" << asideKey;
    setValue(asideKey, *found);
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    // A refused value leaves the map, the dirty flag and the listeners untouched.
    auto stored = normalized(value);
    if (!stored) {
        qCWarning(logPlatform).noquote() << "Refused to store" << key << ": a value of type"
                                         << value.typeName() << "has no place in the user defaults";
        return;
    }
    // changed is emitted after the map holds the new value, so a slot that reads the key sees it.
    // It is emitted even when the new value equals the old one.
    m_values.insert(key, *stored);
    scheduleWrite();
    Q_EMIT changed(key);
}

// m_dirty is set even for memory-only defaults, where flush simply clears it. m_writeScheduled
// lets any number of writes in one turn share one queued flush. The queued call clears the flag
// before flushing, so later writes queue a fresh one.
void UserDefaults::scheduleWrite()
{
    m_dirty = true;
    if (m_writeScheduled || m_filePath.isEmpty())
        return;
    m_writeScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_writeScheduled = false;
            flush();
        },
        Qt::QueuedConnection);
}

// The pending state is cleared only after a successful write, so a failed write stays dirty and
// the next flush tries again with the whole map.
bool UserDefaults::flush()
{
    if (!m_dirty)
        return true;
    if (m_filePath.isEmpty()) {
        m_dirty = false;
        return true;
    }
    // A locked-out instance stays dirty and warns only on its first refused flush; std::exchange
    // returns the flag's old value.
    if (m_lockedOut) {
        if (!std::exchange(m_toldLockedOut, true))
            qCWarning(logPlatform).noquote() << "Not writing the user defaults: another Glimplet holds"
                                             << m_filePath + QStringLiteral(".lock");
        return false;
    }
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (auto made = FileOps::makeFolder(folder, 0700); !made) {
        qCWarning(logPlatform).noquote() << "Cannot write the user defaults:" << made.error().message;
        return false;
    }
    // m_damaged is cleared only once the damaged file has been kept aside or is already gone; if
    // keeping it aside fails, nothing is written and the next flush tries again.
    if (m_damaged && QFileInfo::exists(m_filePath)) {
        // Whatever could not be read stays on disk for the user, never silently replaced.
        if (!FileOps::keepAside(m_filePath))
            return false;
    }
    m_damaged = false;

    QJsonObject document;
    // The whole map is rewritten each time. Keys that failed to load are not in m_values and
    // vanish from the new file, which is why the damaged original is kept aside first.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        document.insert(it.key(), encoded(it.value()));
    auto bytes = Json::encodePretty(document);
    if (!bytes) {
        qCWarning(logPlatform).noquote() << "Cannot encode the user defaults:" << bytes.error().text();
        return false;
    }
    // The file is written in one step with mode 0600. On failure m_dirty stays true, and
    // m_fileWrites counts only successful writes.
    if (auto written = FileOps::writeAtomically(m_filePath, *bytes, 0600); !written) {
        qCWarning(logPlatform).noquote() << "Cannot write the user defaults:" << written.error().message;
        return false;
    }
    m_dirty = false;
    ++m_fileWrites;
    return true;
}

} // namespace glimplet
