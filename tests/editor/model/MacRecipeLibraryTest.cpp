/*
 * Checks the recipe library: four built-in recipes with fixed ids, and custom recipes saved from a
 * document's current look into a Recipes.json file in the library folder. A library reads that
 * file when constructed and rewrites it after saves and deletes, so tests open a fresh library on
 * the same folder to act as a restart. It also keeps the id of the automatic recipe in user
 * defaults, checks that id at start and clears it when its recipe is deleted. Damaged files, a
 * blocked folder and a full disk check what is kept in memory and on disk when reading or saving
 * goes wrong.
 */
#include "editor/model/MacRecipeLibrary.h"

#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/images/ImageEncoder.h"
#include "support/FullDisk.h"
#include "support/LogCapture.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Each test gets its own temporary folder; the Glimplet subfolder inside it is not created here,
// so a library that never saves leaves no file behind.
class RecipeLibraryTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QString folder = temp.filePath("Glimplet");
    // The defaults and the style preferences built on them are shared by the library and the
    // documents, so stored recipe ids can be read directly from defaults.
    UserDefaults defaults { QString() };
    std::shared_ptr<EditorStylePreferences> prefs = std::make_shared<EditorStylePreferences>(defaults);

    // Each call builds a new library on the same folder and defaults, so a second call sees only
    // what an earlier one wrote to disk.
    std::unique_ptr<MacRecipeLibrary> openLibrary()
    {
        return std::make_unique<MacRecipeLibrary>(folder, defaults);
    }
    QString recipesPath() const { return folder + "/Recipes.json"; }
    // Creates the folder first, since no library may have made it yet, and writes the bytes as the
    // recipes file before a library is opened.
    void writeRecipesFile(const QByteArray& bytes)
    {
        QDir().mkpath(folder);
        QFile file(recipesPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readRecipesFile() const
    {
        QFile file(recipesPath());
        // A missing file reads as empty bytes rather than failing the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(RecipeLibraryTest, BuiltInRecipesHaveFixedIdsAndTheirLooks)
{
    const auto library = openLibrary();
    const auto& builtIn = library->builtInRecipes();
    // Built-in recipes come in this fixed order, and their ids differ only in the last digit,
    // which is i plus one.
    ASSERT_EQ(builtIn.size(), 4);
    const char* names[] = { "Clean", "Gradient Glow", "Dark Stage", "Crisp Edge" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(builtIn[i].name, names[i]);
        EXPECT_EQ(Json::uuidText(builtIn[i].id),
            QStringLiteral("87654321-0000-4000-8000-00000000000%1").arg(i + 1));
        EXPECT_TRUE(builtIn[i].isBuiltIn);
        EXPECT_TRUE(builtIn[i].treatment.shadow.isEnabled);
        EXPECT_EQ(builtIn[i].treatment.backgroundImageData, std::nullopt);
    }
    const MacRecipeTreatment& stage = builtIn[2].treatment;
    EXPECT_EQ(stage.backgroundMode, BackgroundMode::solid);
    EXPECT_EQ(stage.background, CanvasBackground::graphite);
    EXPECT_EQ(stage.padding, 62);
    EXPECT_EQ(stage.shadow.opacity, 0.62);
    EXPECT_EQ(stage.shadow.radius, 44);
    EXPECT_EQ(stage.imageAdjustments.contrast, 1.08);
    EXPECT_EQ(stage.imageAdjustments.saturation, 1.04);
    EXPECT_EQ(builtIn[0].treatment.imageAdjustments, ImageAdjustments::identity());
    EXPECT_EQ(builtIn[1].treatment.gradientAngle, 32);
    EXPECT_EQ(builtIn[1].treatment.backgroundGradientStops[1].color, (LayerColor { 0.76, 0.28, 0.94, 1 }));
    // The ids survive a restart; the stop ids are made anew.
    const auto again = MacRecipeLibrary::makeBuiltInRecipes();
    EXPECT_EQ(again[3].id, builtIn[3].id);
    EXPECT_NE(
        again[3].treatment.backgroundGradientStops[0].id, builtIn[3].treatment.backgroundGradientStops[0].id);
    // Opening the library and reading the built-ins writes nothing to disk.
    EXPECT_FALSE(QFile::exists(recipesPath()));
}

TEST_F(RecipeLibraryTest, SavedRecipesPersistWithTheirImage)
{
    EditorDocument doc(std::nullopt, prefs);
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    doc.setBackgroundImage(image, QStringLiteral("pink.png"));
    doc.setPadding(44);
    {
        const auto library = openLibrary();
        QSignalSpy published(library.get(), &MacRecipeLibrary::customRecipesChanged);
        // A name of only whitespace is ignored: no recipe, no signal and no file.
        library->saveCurrentTreatment("  \n\t ", doc);
        EXPECT_TRUE(library->customRecipes().isEmpty());
        EXPECT_FALSE(QFile::exists(recipesPath()));
        // The name is trimmed, and saving the same name again adds a second recipe with its own id
        // instead of replacing the first; each of these two saves emits customRecipesChanged once.
        library->saveCurrentTreatment("  Mine\n", doc);
        library->saveCurrentTreatment("Mine", doc);
        EXPECT_EQ(published.count(), 2);
        ASSERT_EQ(library->customRecipes().size(), 2);
        EXPECT_NE(library->customRecipes()[0].id, library->customRecipes()[1].id);
    }
    // The library was destroyed at the end of the block, so the file holds what it wrote: the
    // background image travels inside the treatment, and the JSON is indented.
    const QJsonArray file = QJsonDocument::fromJson(readRecipesFile()).array();
    ASSERT_EQ(file.size(), 2);
    EXPECT_EQ(file[0].toObject().value("name").toString(), "Mine");
    EXPECT_TRUE(file[0].toObject().value("treatment").toObject().contains("backgroundImageData"));
    EXPECT_TRUE(readRecipesFile().contains("\n    "));

    // A fresh library reads both recipes back, and applying one to another document restores the
    // image, its name and the padding.
    const auto reopened = openLibrary();
    ASSERT_EQ(reopened->customRecipes().size(), 2);
    const MacRecipe recipe = reopened->customRecipes()[0];
    EXPECT_EQ(recipe.treatment, MacRecipeTreatment(doc));
    EditorDocument other(std::nullopt, prefs);
    other.applyTreatment(recipe.treatment);
    EXPECT_EQ(other.backgroundImageName(), "pink.png");
    EXPECT_EQ(other.backgroundImage().convertToFormat(QImage::Format_ARGB32), image);
    EXPECT_EQ(other.padding(), 44);
}

TEST_F(RecipeLibraryTest, RecipesMarkedBuiltInInTheFileLoadAsCustomAndCanBeDeleted)
{
    // The last field marks the recipe built in, yet a recipe read from the file loads as custom,
    // so it can be deleted.
    MacRecipe recipe { QUuid::createUuid(), "Marked", MacRecipeLibrary::makeBuiltInRecipes()[0].treatment,
        true };
    writeRecipesFile(QJsonDocument(QJsonArray { recipe.toJson() }).toJson());
    const auto library = openLibrary();
    ASSERT_EQ(library->customRecipes().size(), 1);
    EXPECT_FALSE(library->customRecipes()[0].isBuiltIn);
    // Deleting rewrites the file, leaving an empty array rather than no file.
    library->deleteRecipe(library->customRecipes()[0]);
    EXPECT_TRUE(library->customRecipes().isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(readRecipesFile()).array().size(), 0);

    // A built-in recipe cannot be deleted.
    library->deleteRecipe(library->builtInRecipes()[0]);
    // The built-in list is untouched by that call.
    EXPECT_EQ(library->builtInRecipes().size(), 4);
}

TEST_F(RecipeLibraryTest, AutomaticRecipeIsStoredAndClearedWithItsRecipe)
{
    EditorDocument doc(std::nullopt, prefs);
    const auto library = openLibrary();
    library->saveCurrentTreatment("A", doc);
    library->saveCurrentTreatment("B", doc);
    const MacRecipe a = library->customRecipes()[0];
    const MacRecipe b = library->customRecipes()[1];
    // The chosen id is stored in defaults under defaultKey in uuidText form.
    library->setDefaultRecipeID(a.id);
    EXPECT_EQ(defaults.string(MacRecipeLibrary::defaultKey()), Json::uuidText(a.id));
    EXPECT_EQ(library->defaultRecipe(), a);

    // Deleting another recipe keeps the automatic choice; deleting the chosen one clears both the
    // id and the stored key.
    library->deleteRecipe(b);
    EXPECT_EQ(library->defaultRecipeID(), a.id);
    library->deleteRecipe(a);
    EXPECT_EQ(library->defaultRecipeID(), std::nullopt);
    EXPECT_FALSE(defaults.contains(MacRecipeLibrary::defaultKey()));
    EXPECT_EQ(library->defaultRecipe(), std::nullopt);
}

TEST_F(RecipeLibraryTest, StoredAutomaticIdIsCheckedAtStart)
{
    // A stored value that is not a uuid is dropped at start, and the key is removed from defaults.
    defaults.setString(MacRecipeLibrary::defaultKey(), "not a uuid");
    EXPECT_EQ(openLibrary()->defaultRecipeID(), std::nullopt);
    EXPECT_FALSE(defaults.contains(MacRecipeLibrary::defaultKey()));

    // A built-in id works as the automatic recipe; this one is the third built-in.
    defaults.setString(MacRecipeLibrary::defaultKey(), "87654321-0000-4000-8000-000000000003");
    const auto library = openLibrary();
    EXPECT_EQ(library->defaultRecipe()->name, "Dark Stage");

    // An id of no recipe stays stored and gives no automatic recipe.
    const QString unknown = Json::uuidText(QUuid::createUuid());
    // The id is stored in lower case; once a library opens, the stored text equals the uuidText
    // form of the same id.
    defaults.setString(MacRecipeLibrary::defaultKey(), unknown.toLower());
    EXPECT_EQ(openLibrary()->defaultRecipe(), std::nullopt);
    EXPECT_EQ(defaults.string(MacRecipeLibrary::defaultKey()), unknown);
}

TEST_F(RecipeLibraryTest, BuiltInRecipeWinsOverACustomOneWithTheSameId)
{
    // A custom recipe copied from a built-in keeps that built-in's id, and on lookup the built-in
    // is the one returned.
    MacRecipe impostor = MacRecipeLibrary::makeBuiltInRecipes()[1];
    impostor.name = "Impostor";
    impostor.isBuiltIn = false;
    writeRecipesFile(QJsonDocument(QJsonArray { impostor.toJson() }).toJson());
    const auto library = openLibrary();
    library->setDefaultRecipeID(impostor.id);
    EXPECT_EQ(library->defaultRecipe()->name, "Gradient Glow");
}

TEST_F(RecipeLibraryTest, DamagedFileIsKeptAsideBeforeTheFirstSave)
{
    EditorDocument doc(std::nullopt, prefs);
    // Valid JSON whose one recipe has an unreadable id, so no custom recipe loads from it.
    const QByteArray damaged = "[{\"id\": \"nope\"}]";
    writeRecipesFile(damaged);
    const auto library = openLibrary();
    EXPECT_TRUE(library->customRecipes().isEmpty());
    // Reading alone changes nothing on disk.
    EXPECT_EQ(readRecipesFile(), damaged);
    // The first save moves the damaged file to Recipes.json.damaged before writing, so its unread
    // content is not lost.
    library->saveCurrentTreatment("Fresh", doc);
    QFile aside(recipesPath() + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
    EXPECT_EQ(QJsonDocument::fromJson(readRecipesFile()).array().size(), 1);

    // The good file written since is not moved aside by the next save.
    library->saveCurrentTreatment("Second", doc);
    // Reopening the aside file shows it still holds the damaged bytes after the second save.
    aside.close();
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
    EXPECT_EQ(QJsonDocument::fromJson(readRecipesFile()).array().size(), 2);
}

TEST_F(RecipeLibraryTest, FailedSaveKeepsTheRecipesInMemory)
{
    // A file where the folder should be makes every save fail.
    QFile blocker(folder);
    // A plain file at the folder path means the library cannot create its folder there.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EditorDocument doc(std::nullopt, prefs);
    const auto library = openLibrary();
    // The save fails on disk, but the recipe is still added to the in-memory list.
    library->saveCurrentTreatment("Kept", doc);
    ASSERT_EQ(library->customRecipes().size(), 1);
    EXPECT_EQ(library->customRecipes()[0].name, "Kept");
}

// On a full disk the recipes file stays as it was, the failure is logged, and the next save writes all.
class RecipeLibraryFullDiskTest : public test::FullDiskTest { };

// Runs once for each kind of full disk that FullDisk provides.
TEST_P(RecipeLibraryFullDiskTest, AFailedSaveKeepsTheFileAndIsLogged)
{
    UserDefaults defaults { QString() };
    const auto prefs = std::make_shared<EditorStylePreferences>(defaults);
    const QString folder = disk.filePath(QStringLiteral("Glimplet"));
    const QString recipes = folder + QStringLiteral("/Recipes.json");
    const auto read = [&] {
        QFile file(recipes);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EditorDocument doc(std::nullopt, prefs);
    MacRecipeLibrary library(folder, defaults);
    // A first save on a disk with room gives a non-empty file to compare against later.
    library.saveCurrentTreatment(QStringLiteral("First"), doc);
    const QByteArray stored = read();
    ASSERT_FALSE(stored.isEmpty());

    // The capture starts before the failing save so its log line is caught.
    test::LogCapture log;
    ASSERT_TRUE(disk.makeFull());
    // This save meets a full disk; room is made again before the checks so that they can read the
    // file and the next save can succeed.
    library.saveCurrentTreatment(QStringLiteral("Second"), doc);
    disk.makeRoom();
    EXPECT_EQ(read(), stored);
    EXPECT_TRUE(log.all().contains(QStringLiteral("could not save recipes"))) << log.all().toStdString();
    // Only Recipes.json is in the folder, hidden files included, so the failed write left no
    // partial or temporary file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "Recipes.json" });
    // Memory keeps the second recipe even though its save failed.
    EXPECT_EQ(library.customRecipes().size(), 2);

    // The next save writes the whole list, including the recipe whose save failed.
    library.saveCurrentTreatment(QStringLiteral("Third"), doc);
    EXPECT_EQ(QJsonDocument::fromJson(read()).array().size(), 3);
}

// FullDisk::testName turns each disk kind into the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Disks, RecipeLibraryFullDiskTest, ::testing::ValuesIn(test::FullDisk::kinds()), test::FullDisk::testName);

} // namespace glimplet
