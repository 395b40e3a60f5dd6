/*
 * Gives a redaction region exact equality and a JSON form with the keys id, rect, category and
 * enabled, each read back through the non-optional readers into a fresh region.
 */
#include "editor/model/RedactionRegion.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

bool sameRect(const QRectF& a, const QRectF& b)
{
    // Plain == on each number, so a region with a NaN coordinate never equals itself.
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

bool operator==(const RedactionRegion& a, const RedactionRegion& b)
{
    return a.id == b.id && sameRect(a.rect, b.rect) && a.category == b.category && a.enabled == b.enabled;
}

QJsonObject RedactionRegion::toJson() const
{
    // category goes out as its RawValues text, for example "personalNumber", and the rectangle in
    // ProjectJson's [[x, y], [width, height]] form.
    return {
        { QStringLiteral("id"), ProjectJson::uuid(id) },
        { QStringLiteral("rect"), ProjectJson::rect(rect) },
        { QStringLiteral("category"), toRaw(category) },
        { QStringLiteral("enabled"), enabled },
    };
}

JsonResult<RedactionRegion> RedactionRegion::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    RedactionRegion region;
    FieldDecoder fields;
    fields.read(in.uuid(QStringLiteral("id")), region.id)
        .read(ProjectJson::readRect(in, QStringLiteral("rect")), region.rect)
        .read(readRawEnum<RedactionCategory>(in, QStringLiteral("category")), region.category)
        .read(in.boolean(QStringLiteral("enabled")), region.enabled);
    return fields.result(std::move(region));
}

} // namespace glimplet
