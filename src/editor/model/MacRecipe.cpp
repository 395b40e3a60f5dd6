/*
 * Encodes a recipe as its id, name, nested treatment object and built-in flag. It decodes the
 * treatment through that type's own fromJson under the "treatment" key.
 */
#include "editor/model/MacRecipe.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

QJsonObject MacRecipe::toJson() const
{
    return {
        { QStringLiteral("id"), ProjectJson::uuid(id) },
        { QStringLiteral("name"), name },
        { QStringLiteral("treatment"), treatment.toJson() },
        { QStringLiteral("isBuiltIn"), isBuiltIn },
    };
}

JsonResult<MacRecipe> MacRecipe::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    MacRecipe recipe;
    FieldDecoder fields;
    fields.read(in.uuid(QStringLiteral("id")), recipe.id)
        .read(in.string(QStringLiteral("name")), recipe.name)
        .read(ProjectJson::readRecord<MacRecipeTreatment>(in, QStringLiteral("treatment")), recipe.treatment)
        .read(in.boolean(QStringLiteral("isBuiltIn")), recipe.isBuiltIn);
    return fields.result(std::move(recipe));
}

} // namespace glimplet
