#pragma once

#include "editor/model/MacRecipe.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace glimplet {

class EditorDocument;
class UserDefaults;

// The recipes: four built-in ones and the user's own, kept in "Recipes.json", plus the automatic recipe
// that new screenshots without edits receive, kept in the user defaults. The program makes one where it
// starts and hands it to everything that uses recipes; main thread only. Nothing here is reported to the
// user: a failed save is logged and the recipes in memory keep the change.
class MacRecipeLibrary : public QObject {
    Q_OBJECT
public:
    // `folder` holds "Recipes.json"; none means "Glimplet" in the user's data folder. Nothing is created
    // on disk until the first save.
    MacRecipeLibrary(const std::optional<QString>& folder, UserDefaults& defaults, QObject* parent = nullptr);

    // The user's recipes in the order they were saved.
    QList<MacRecipe> customRecipes() const { return m_customRecipes; }
    // The automatic recipe's id; every assignment is stored at once.
    std::optional<QUuid> defaultRecipeID() const { return m_defaultRecipeID; }
    void setDefaultRecipeID(const std::optional<QUuid>& id);
    const QList<MacRecipe>& builtInRecipes() const { return m_builtInRecipes; }
    QString fileURL() const { return m_fileURL; }
    UserDefaults& defaults() const { return *m_defaults; }
    static QString defaultKey(); // "GlimpletDefaultMacRecipeID"

    // The first recipe, built-in ones first, whose id is the automatic recipe's.
    std::optional<MacRecipe> defaultRecipe() const;
    // Saves the document's treatment under the name trimmed of white space; a blank name saves nothing.
    void saveCurrentTreatment(const QString& name, const EditorDocument& document);
    // Removes the user's recipe (built-in ones stay) and the automatic choice when it was this recipe.
    void deleteRecipe(const MacRecipe& recipe);

    void loadRecipes();
    void saveRecipes();
    void persistDefaultRecipeID();

    // Clean, Gradient Glow, Dark Stage and Crisp Edge, with ids that never change.
    static QList<MacRecipe> makeBuiltInRecipes();

Q_SIGNALS:
    void customRecipesChanged();
    void defaultRecipeIDChanged();

private:
    void setCustomRecipes(const QList<MacRecipe>& recipes);

    QList<MacRecipe> m_customRecipes;
    std::optional<QUuid> m_defaultRecipeID;
    QList<MacRecipe> m_builtInRecipes;
    QString m_fileURL;
    UserDefaults* m_defaults;
    // The file on disk could not be read or decoded: it is kept aside before the first save replaces it.
    bool m_keepFileAside = false;
};

} // namespace glimplet
