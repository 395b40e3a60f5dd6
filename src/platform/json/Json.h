#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <expected>
#include <optional>

namespace glimplet {

// Why a document could not be decoded: the key path and what was wrong there.
struct JsonError {
    QString path;
    QString message;
    QString text() const { return path.isEmpty() ? message : path + QStringLiteral(": ") + message; }
    friend bool operator==(const JsonError&, const JsonError&) = default;
};

template <typename T>
using JsonResult = std::expected<T, JsonError>;

// Strict reading of one JSON object. Every reader names its key for the error message. Required readers
// fail on a missing key and on null; optional readers give nullopt for a missing key and for null, and fail
// on a value of the wrong kind. Unknown keys are ignored.
class JsonReader {
public:
    explicit JsonReader(QJsonObject object, QString path = {});

    const QJsonObject& object() const { return m_object; }
    QString pathOf(const QString& key) const;
    bool has(const QString& key) const; // present and not null

    JsonResult<bool> boolean(const QString& key) const;
    JsonResult<std::optional<bool>> optionalBoolean(const QString& key) const;
    // A whole number that fits: 3 and 3.0 are accepted, 3.5 is refused.
    JsonResult<qint64> integer(const QString& key) const;
    JsonResult<std::optional<qint64>> optionalInteger(const QString& key) const;
    // Any finite number.
    JsonResult<double> number(const QString& key) const;
    JsonResult<std::optional<double>> optionalNumber(const QString& key) const;
    JsonResult<QString> string(const QString& key) const;
    JsonResult<std::optional<QString>> optionalString(const QString& key) const;
    JsonResult<QStringList> stringArray(const QString& key) const;
    JsonResult<QJsonObject> objectValue(const QString& key) const;
    JsonResult<std::optional<QJsonObject>> optionalObject(const QString& key) const;
    JsonResult<QJsonArray> array(const QString& key) const;
    JsonResult<std::optional<QJsonArray>> optionalArray(const QString& key) const;
    // Strict Base64: the standard alphabet with padding, nothing else.
    JsonResult<QByteArray> base64(const QString& key) const;
    JsonResult<std::optional<QByteArray>> optionalBase64(const QString& key) const;
    // UUID text in either case, 8-4-4-4-12, no braces.
    JsonResult<QUuid> uuid(const QString& key) const;
    JsonResult<std::optional<QUuid>> optionalUuid(const QString& key) const;
    // Swift's default date form: seconds since 2001-01-01 00:00:00 UTC as a number.
    JsonResult<QDateTime> date(const QString& key) const;
    JsonResult<std::optional<QDateTime>> optionalDate(const QString& key) const;

    JsonError error(const QString& key, const QString& message) const;

private:
    QJsonObject m_object;
    QString m_path;
};

namespace Json {

    // Parses a whole document that must be an object (or an array, for parseArray).
    JsonResult<QJsonObject> parseObject(const QByteArray& bytes);
    JsonResult<QJsonArray> parseArray(const QByteArray& bytes);

    // Pretty-printed (Qt's indentation), keys sorted at every level. Fails when any number is not finite.
    JsonResult<QByteArray> encodePretty(const QJsonValue& value);
    // Compact form, keys sorted. Fails when any number is not finite.
    JsonResult<QByteArray> encodeCompact(const QJsonValue& value);

    // A number value, refusing non-finite input when the document is encoded.
    QJsonValue number(double value);

    bool isStrictBase64(const QByteArray& text);
    QString uuidText(const QUuid& uuid); // upper case, no braces
    std::optional<QUuid> parseUuid(const QString& text);

    double swiftReferenceSeconds(const QDateTime& date);
    QDateTime dateFromSwiftReferenceSeconds(double seconds);

} // namespace Json

} // namespace glimplet
