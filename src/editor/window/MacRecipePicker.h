#pragma once

#include "editor/model/MacRecipe.h"

#include <QBrush>
#include <QDialog>
#include <QPointer>
#include <QRectF>

class QComboBox;
class QMenu;
class QScrollArea;

namespace glimplet {

class AlertPresenter;
class EditorDocument;
class MacRecipeLibrary;

// The "Recipes" sheet over one page's document: applies a recipe with one click, saves the current
// treatment under a typed name, deletes the user's recipes and picks the automatic recipe. Everything it
// shows comes from the library and follows its changes at once; the sheet closes only through "Done".
class MacRecipePicker : public QDialog {
    Q_OBJECT
public:
    MacRecipePicker(MacRecipeLibrary& recipes, EditorDocument& document, AlertPresenter& alerts,
        QWidget* parent = nullptr);

    // "<mode> · <whole padding>px padding · shadow" (or "no shadow").
    static QString makeRecipeSummary(const MacRecipeTreatment& treatment);
    // What the recipe row's swatch of `rect` is filled with.
    static QBrush swatchFill(const MacRecipeTreatment& treatment, const QRectF& rect);

    // Asks for a name and saves the document's treatment under it; a blank name saves nothing.
    void showSavePrompt();
    // The context menu of a row of the user's recipes: one "Delete" item.
    QMenu* makeDeleteMenu(const MacRecipe& recipe, QWidget* parent);

    QComboBox* automaticPicker() const { return m_automaticPicker; }

private:
    void rebuild();
    QWidget* makeRecipeRow(const MacRecipe& recipe, bool deletable);

    MacRecipeLibrary& m_recipes;
    QPointer<EditorDocument> m_document;
    AlertPresenter& m_alerts;
    QScrollArea* m_list = nullptr;
    QComboBox* m_automaticPicker = nullptr;
};

} // namespace glimplet
