#pragma once

#include "platform/json/Json.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace glimplet {

// The value forms of the editor's stored JSON (project files, recipes, the presentation style): a point is
// [x, y], a size [width, height], a rectangle [[x, y], [width, height]], identifiers are upper-case UUID
// text and bytes are padded Base64. Numbers go through Json::number so that a non-finite value makes the
// encode fail instead of being written as null.
namespace ProjectJson {

QJsonArray point(QPointF value);
QJsonArray size(QSizeF value);
QJsonArray rect(const QRectF& value);
QString uuid(const QUuid& value);
QString bytes(const QByteArray& value);

JsonResult<QPointF> pointFrom(const QJsonValue& value, const QString& path);
JsonResult<QSizeF> sizeFrom(const QJsonValue& value, const QString& path);
JsonResult<QRectF> rectFrom(const QJsonValue& value, const QString& path);

JsonResult<QPointF> readPoint(const JsonReader& in, const QString& key);
JsonResult<std::optional<QPointF>> readOptionalPoint(const JsonReader& in, const QString& key);
JsonResult<QSizeF> readSize(const JsonReader& in, const QString& key);
JsonResult<QRectF> readRect(const JsonReader& in, const QString& key);

// Nested records: each record type T has `QJsonObject toJson() const` and
// `static JsonResult<T> fromJson(const QJsonObject&, const QString& path)`.
template <typename T> JsonResult<T> readRecord(const JsonReader& in, const QString& key)
{
    auto object = in.objectValue(key);
    if (!object)
        return std::unexpected(object.error());
    return T::fromJson(*object, in.pathOf(key));
}

template <typename T>
JsonResult<std::optional<T>> readOptionalRecord(const JsonReader& in, const QString& key)
{
    auto object = in.optionalObject(key);
    if (!object)
        return std::unexpected(object.error());
    if (!*object)
        return std::optional<T> {};
    auto record = T::fromJson(**object, in.pathOf(key));
    if (!record)
        return std::unexpected(record.error());
    return std::optional<T> { std::move(*record) };
}

template <typename T> JsonResult<QList<T>> listFrom(const QJsonArray& array, const QString& path)
{
    QList<T> list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString itemPath = path + QStringLiteral("[%1]").arg(i);
        if (!array.at(i).isObject())
            return std::unexpected(JsonError { itemPath, QStringLiteral("expected an object") });
        auto record = T::fromJson(array.at(i).toObject(), itemPath);
        if (!record)
            return std::unexpected(record.error());
        list.append(std::move(*record));
    }
    return list;
}

template <typename T> JsonResult<QList<T>> readList(const JsonReader& in, const QString& key)
{
    auto array = in.array(key);
    if (!array)
        return std::unexpected(array.error());
    return listFrom<T>(*array, in.pathOf(key));
}

template <typename T>
JsonResult<std::optional<QList<T>>> readOptionalList(const JsonReader& in, const QString& key)
{
    auto array = in.optionalArray(key);
    if (!array)
        return std::unexpected(array.error());
    if (!*array)
        return std::optional<QList<T>> {};
    auto list = listFrom<T>(**array, in.pathOf(key));
    if (!list)
        return std::unexpected(list.error());
    return std::optional<QList<T>> { std::move(*list) };
}

template <typename T> QJsonArray list(const QList<T>& records)
{
    QJsonArray array;
    for (const T& record : records)
        array.append(record.toJson());
    return array;
}

} // namespace ProjectJson

} // namespace glimplet
