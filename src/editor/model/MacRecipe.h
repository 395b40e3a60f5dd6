#pragma once

#include "editor/model/MacRecipeTreatment.h"

#include <QString>
#include <QUuid>

namespace glimplet {

// A named treatment: one of the built-in looks or one the user saved. Stored as a JSON object with the
// keys "id", "name", "treatment" and "isBuiltIn", all required.
struct MacRecipe {
    QUuid id;
    QString name;
    MacRecipeTreatment treatment;
    bool isBuiltIn = false;

    friend bool operator==(const MacRecipe&, const MacRecipe&) = default;

    QJsonObject toJson() const;
    static JsonResult<MacRecipe> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
