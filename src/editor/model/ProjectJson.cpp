/*
 * Encodes and decodes the shared value forms of the editor's JSON, and reports each failure as a
 * JsonError holding the path of the bad value. Writers build arrays from Json::number. Every point
 * and size reader goes through pairFrom, and rectFrom checks the outer pair before decoding each
 * half with an indexed path. The read* helpers look the key up in a JsonReader and decode the
 * value at in.pathOf(key), giving their own "missing" error first.
 */
#include "editor/model/ProjectJson.h"

#include <cmath>

namespace glimplet::ProjectJson {

namespace {

JsonError failure(const QString& path, const QString& message)
{
    return JsonError { path, message };
}

// Two finite numbers, exactly: the form every point and size is written in.
JsonResult<std::pair<double, double>> pairFrom(const QJsonValue& value, const QString& path)
{
    // Shape is checked before the elements, so a string, an object or [1, 2, 3] all get the same
    // message at the value's path.
    if (!value.isArray())
        return std::unexpected(failure(path, QStringLiteral("expected an array of two numbers")));
    const QJsonArray array = value.toArray();
    if (array.size() != 2)
        return std::unexpected(failure(path, QStringLiteral("expected an array of two numbers")));
    for (const QJsonValue& element : array) {
        // isDouble rejects a number written as text such as "3", and isfinite also turns away an
        // infinite or NaN double held in the value.
        if (!element.isDouble() || !std::isfinite(element.toDouble()))
            return std::unexpected(failure(path, QStringLiteral("expected an array of two numbers")));
    }
    return std::pair { array.at(0).toDouble(), array.at(1).toDouble() };
}

} // namespace

QJsonArray point(QPointF value)
{
    return { Json::number(value.x()), Json::number(value.y()) };
}

QJsonArray size(QSizeF value)
{
    return { Json::number(value.width()), Json::number(value.height()) };
}

QJsonArray rect(const QRectF& value)
{
    // Origin and size, not two corners: QRectF(10, 20, 30, 40) becomes [[10, 20], [30, 40]].
    return { point(value.topLeft()), size(value.size()) };
}

QString uuid(const QUuid& value)
{
    return Json::uuidText(value);
}

QString bytes(const QByteArray& value)
{
    // toBase64 yields only ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(value.toBase64());
}

JsonResult<QPointF> pointFrom(const QJsonValue& value, const QString& path)
{
    auto pair = pairFrom(value, path);
    if (!pair)
        return std::unexpected(pair.error());
    return QPointF(pair->first, pair->second);
}

JsonResult<QSizeF> sizeFrom(const QJsonValue& value, const QString& path)
{
    auto pair = pairFrom(value, path);
    if (!pair)
        return std::unexpected(pair.error());
    return QSizeF(pair->first, pair->second);
}

JsonResult<QRectF> rectFrom(const QJsonValue& value, const QString& path)
{
    if (!value.isArray() || value.toArray().size() != 2)
        return std::unexpected(failure(path, QStringLiteral("expected [[x, y], [width, height]]")));
    const QJsonArray array = value.toArray();
    // A bad second half reports path + "[1]", pointing at the size rather than at the whole
    // rectangle.
    auto origin = pointFrom(array.at(0), path + QStringLiteral("[0]"));
    if (!origin)
        return std::unexpected(origin.error());
    auto extent = sizeFrom(array.at(1), path + QStringLiteral("[1]"));
    if (!extent)
        return std::unexpected(extent.error());
    return QRectF(*origin, *extent);
}

JsonResult<QPointF> readPoint(const JsonReader& in, const QString& key)
{
    if (!in.has(key))
        return std::unexpected(in.error(key, QStringLiteral("missing")));
    return pointFrom(in.object().value(key), in.pathOf(key));
}

JsonResult<std::optional<QPointF>> readOptionalPoint(const JsonReader& in, const QString& key)
{
    // An absent key is a valid empty result, but a present key must still decode, so a malformed
    // point fails rather than being dropped.
    if (!in.has(key))
        return std::optional<QPointF> {};
    auto value = pointFrom(in.object().value(key), in.pathOf(key));
    if (!value)
        return std::unexpected(value.error());
    return std::optional<QPointF> { *value };
}

JsonResult<QSizeF> readSize(const JsonReader& in, const QString& key)
{
    if (!in.has(key))
        return std::unexpected(in.error(key, QStringLiteral("missing")));
    return sizeFrom(in.object().value(key), in.pathOf(key));
}

JsonResult<QRectF> readRect(const JsonReader& in, const QString& key)
{
    if (!in.has(key))
        return std::unexpected(in.error(key, QStringLiteral("missing")));
    return rectFrom(in.object().value(key), in.pathOf(key));
}

} // namespace glimplet::ProjectJson
