/*
 * Tests the recipe picker sheet and its two static helpers, the one-line treatment summary and the
 * swatch brush. The fixture builds a real library in a temporary folder, a document, a fake alert
 * presenter and the picker over all three. Tests find widgets by object name ("recipe:" plus the
 * id text, "done", "saveCurrent") and drive them with clicks or hand-emitted signals. After each
 * change they call settle so the rows of the previous build are deleted before the next lookup.
 * Alert answers are queued up front, and each save prompt takes the next one.
 */
#include "editor/window/MacRecipePicker.h"

#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/model/MacRecipeLibrary.h"
#include "platform/defaults/UserDefaults.h"
#include "support/FakeAlertPresenter.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Members are built in declaration order, so the folder, defaults and preferences exist before the
// library and document that use them, and the picker comes last because it holds the library,
// document and alerts by reference.
class RecipePickerTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    UserDefaults defaults { QString() };
    std::shared_ptr<EditorStylePreferences> prefs = std::make_shared<EditorStylePreferences>(defaults);
    EditorDocument doc { std::nullopt, prefs };
    // The library is rooted in a fresh temporary folder, so every test starts with no custom
    // recipes.
    MacRecipeLibrary library { temp.path(), defaults };
    FakeAlertPresenter alerts;
    MacRecipePicker picker { library, doc, alerts };

    // Returns null when no row has that name, which the delete tests use to confirm a row is gone.
    QAbstractButton* row(const QUuid& id) const
    {
        return picker.findChild<QAbstractButton*>("recipe:" + Json::uuidText(id));
    }
    // Picks out only the three section headers and skips recipe names and summaries; the expected
    // order depends on the order in which findChildren returns the labels.
    QStringList sectionTitles() const
    {
        QStringList titles;
        for (QLabel* label : picker.findChildren<QLabel*>()) {
            const QString text = label->text();
            if (text == "Automatic" || text == "Built-in" || text == "My Recipes")
                titles.append(text);
        }
        return titles;
    }
    // Index 0 is the "No automatic recipe" entry, followed by the built-ins and then the custom
    // recipes, which is why later checks skip the first five.
    QStringList pickerChoices() const
    {
        QStringList choices;
        for (int i = 0; i < picker.automaticPicker()->count(); ++i)
            choices.append(picker.automaticPicker()->itemText(i));
        return choices;
    }
    // Lets the rows of an earlier build go, as the event loop does after a change.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// Sets only the mode, padding and shadow flag, which is all the summary and swatch checks read.
MacRecipeTreatment treatmentWith(BackgroundMode mode, double padding, bool shadow)
{
    MacRecipeTreatment t;
    t.backgroundMode = mode;
    t.padding = padding;
    t.shadow.isEnabled = shadow;
    return t;
}

} // namespace

TEST(RecipeSummaryTest, LinesOfTheBuiltInsAndEdgeCases)
{
    QStringList lines;
    for (const MacRecipe& recipe : MacRecipeLibrary::makeBuiltInRecipes())
        lines.append(MacRecipePicker::makeRecipeSummary(recipe.treatment));
    EXPECT_EQ(lines,
        (QStringList { QStringLiteral("Clear \u00b7 32px padding \u00b7 shadow"),
            QStringLiteral("Gradient \u00b7 72px padding \u00b7 shadow"),
            QStringLiteral("Color \u00b7 62px padding \u00b7 shadow"),
            QStringLiteral("Clear \u00b7 14px padding \u00b7 shadow") }));
    // 32.9 comes out as "32px", so padding is truncated rather than rounded, and a disabled shadow
    // reads "no shadow".
    EXPECT_EQ(MacRecipePicker::makeRecipeSummary(treatmentWith(BackgroundMode::image, 32.9, false)),
        QStringLiteral("Image \u00b7 32px padding \u00b7 no shadow"));
}

TEST(RecipeSwatchTest, GradientStopsAreSortedAndSpreadEvenly)
{
    MacRecipeTreatment t = treatmentWith(BackgroundMode::gradient, 0, true);
    const LayerColor red { 1, 0, 0, 1 }, green { 0, 1, 0, 1 }, blue { 0, 0, 1, 1 };
    // The stops are out of order and two share location 0.1; the swatch sorts them, keeps the tie
    // in list order (red before green), and then spreads three stops evenly to 0, 0.5 and 1,
    // whatever their stored locations.
    t.backgroundGradientStops = { { QUuid::createUuid(), blue, 0.9 }, { QUuid::createUuid(), red, 0.1 },
        { QUuid::createUuid(), green, 0.1 } };
    const QBrush brush = MacRecipePicker::swatchFill(t, { 0, 0, 44, 36 });
    ASSERT_EQ(brush.style(), Qt::LinearGradientPattern);
    const QGradientStops stops = brush.gradient()->stops();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[0], QGradientStop(0, red.toColor()));
    EXPECT_EQ(stops[1], QGradientStop(0.5, green.toColor()));
    EXPECT_EQ(stops[2], QGradientStop(1, blue.toColor()));

    t.backgroundGradientStops.clear();
    EXPECT_EQ(MacRecipePicker::swatchFill(t, { 0, 0, 44, 36 }).style(), Qt::NoBrush);
    t.backgroundMode = BackgroundMode::solid;
    // A solid swatch uses the start color as given, alpha 0.5 included; solid and clear swatches
    // ignore the empty rect.
    t.backgroundStartColor = { 0.2, 0.4, 0.6, 0.5 };
    EXPECT_EQ(MacRecipePicker::swatchFill(t, {}).color(), t.backgroundStartColor.toColor());
    t.backgroundMode = BackgroundMode::transparent;
    EXPECT_NEAR(MacRecipePicker::swatchFill(t, {}).color().alphaF(), 0.35, 0.01);
}

// With no custom recipes there is no "My Recipes" header, and the automatic picker starts on the
// none entry.
TEST_F(RecipePickerTest, WithoutUserRecipesShowsAutomaticAndBuiltIn)
{
    EXPECT_EQ(picker.size(), QSize(520, 560));
    EXPECT_EQ(sectionTitles(), (QStringList { "Automatic", "Built-in" }));
    EXPECT_EQ(pickerChoices(),
        (QStringList { "No automatic recipe", "Clean", "Gradient Glow", "Dark Stage", "Crisp Edge" }));
    EXPECT_EQ(picker.automaticPicker()->currentIndex(), 0);
}

TEST_F(RecipePickerTest, ChoosingTheAutomaticRecipeStoresItAndMarksTheRow)
{
    const MacRecipe stage = library.builtInRecipes()[2];
    // Built-in index 2 sits at combo index 3 because of the none entry; activated is emitted by
    // hand because setCurrentIndex does not emit it.
    picker.automaticPicker()->setCurrentIndex(3);
    Q_EMIT picker.automaticPicker()->activated(3);
    settle();
    EXPECT_EQ(library.defaultRecipeID(), stage.id);
    EXPECT_EQ(defaults.string(MacRecipeLibrary::defaultKey()), Json::uuidText(stage.id));
    EXPECT_EQ(picker.automaticPicker()->currentText(), "Dark Stage");

    // Deleting the automatic recipe brings the picker back to none.
    doc.setPadding(12);
    alerts.answer(0, { "Mine" });
    picker.showSavePrompt();
    const MacRecipe mine = library.customRecipes().first();
    // Setting the default through the library, not the combo, is enough for the picker to follow
    // after settle.
    library.setDefaultRecipeID(mine.id);
    settle();
    EXPECT_EQ(picker.automaticPicker()->currentText(), "Mine");
    library.deleteRecipe(mine);
    settle();
    EXPECT_EQ(picker.automaticPicker()->currentIndex(), 0);
    EXPECT_EQ(library.defaultRecipeID(), std::nullopt);
}

TEST_F(RecipePickerTest, ClickingARowAppliesItsTreatmentAndKeepsTheSheetOpen)
{
    // The sheet is shown so that clicks reach the row and isVisible can be checked afterwards.
    picker.show();
    const MacRecipe glow = library.builtInRecipes()[1];
    doc.setSelection(EditorSelection::image());
    QAbstractButton* glowRow = row(glow.id);
    ASSERT_NE(glowRow, nullptr);
    QTest::mouseClick(glowRow, Qt::LeftButton);
    // 72 matches Gradient Glow's summary line, and applying the recipe also clears the image
    // selection.
    EXPECT_EQ(doc.padding(), 72);
    EXPECT_EQ(doc.backgroundMode(), BackgroundMode::gradient);
    EXPECT_TRUE(doc.selection().isNone());
    EXPECT_TRUE(picker.isVisible());

    QTest::mouseClick(picker.findChild<QPushButton*>("done"), Qt::LeftButton);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

TEST_F(RecipePickerTest, SavePromptSavesTrimmedNamesOnly)
{
    // Four scripted answers: a blank name and a cancel save nothing, " Twin " is saved trimmed,
    // and a second "Twin" is kept as a duplicate, which leaves two custom recipes.
    alerts.answer(0, { "   " }); // Save with a blank name
    alerts.answer(1, { "Ignored" }); // Cancel
    alerts.answer(0, { " Twin " });
    alerts.answer(0, { "Twin" });
    QPushButton* saveCurrent = picker.findChild<QPushButton*>("saveCurrent");
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(saveCurrent, Qt::LeftButton);
    settle();
    ASSERT_EQ(alerts.shown.size(), 4);
    const Alert& prompt = alerts.shown.first();
    EXPECT_EQ(prompt.messageText, "Save Current Treatment");
    EXPECT_EQ(prompt.informativeText,
        QStringLiteral(
            "This saves the canvas, gradient, shadow, and image adjustments\u2014not annotations or crop."));
    ASSERT_EQ(prompt.fields.size(), 1);
    EXPECT_EQ(prompt.fields[0].placeholder, "Recipe name");
    for (const Alert& shown : alerts.shown)
        EXPECT_TRUE(shown.fields[0].text.isEmpty());

    const auto custom = library.customRecipes();
    ASSERT_EQ(custom.size(), 2);
    EXPECT_EQ(custom[0].name, "Twin");
    EXPECT_EQ(sectionTitles(), (QStringList { "Automatic", "Built-in", "My Recipes" }));
    EXPECT_NE(row(custom[0].id), nullptr);
    EXPECT_NE(row(custom[1].id), nullptr);
    EXPECT_EQ(pickerChoices().mid(5), (QStringList { "Twin", "Twin" }));
}

TEST_F(RecipePickerTest, UserRowsOfferDeleteAndBuiltInRowsNoMenu)
{
    alerts.answer(0, { "Gone soon" });
    picker.showSavePrompt();
    settle();
    const MacRecipe mine = library.customRecipes().first();
    // Only custom rows use a custom context menu; built-in rows do not.
    EXPECT_EQ(row(mine.id)->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_NE(row(library.builtInRecipes()[0].id)->contextMenuPolicy(), Qt::CustomContextMenu);

    QMenu* menu = picker.makeDeleteMenu(mine, &picker);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), "Delete");
    menu->actions().first()->trigger();
    settle();
    // Deleting the last custom recipe removes both its row and the "My Recipes" header.
    EXPECT_TRUE(library.customRecipes().isEmpty());
    EXPECT_EQ(sectionTitles(), (QStringList { "Automatic", "Built-in" }));
    EXPECT_EQ(row(mine.id), nullptr);
}

} // namespace glimplet
