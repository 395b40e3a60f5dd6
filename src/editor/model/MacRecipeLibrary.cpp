/*
 * Keeps the recipe collection: four built-in recipes rebuilt from a constant table, the user's
 * recipes in a JSON file, and the automatic recipe's id in user defaults. The constructor resolves
 * the file path, reads and normalises the stored id, then loads the file. Later changes go through
 * setCustomRecipes or setDefaultRecipeID, which emit their signals, followed by a save. An
 * unreadable or damaged file sets a flag, so the next save moves it aside before writing.
 */
#include "editor/model/MacRecipeLibrary.h"

#include "editor/model/EditorDocument.h"
#include "editor/model/ProjectJson.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/FileOps.h"
#include "platform/log/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace glimplet {

namespace {

// One row of the built-in table: the backdrop, gradient colours and angle, frame size and shadow
// values that builtInRecipe spreads over a full treatment.
struct BuiltInLook {
    const char* id;
    const char* name;
    CanvasBackground background;
    BackgroundMode mode;
    LayerColor start;
    LayerColor end;
    double angle;
    double padding;
    double cornerRadius;
    bool crisp; // contrast 1.08 and saturation 1.04 instead of the identity
    double shadowOpacity;
    double shadowRadius;
    double shadowOffsetY;
};

constexpr LayerColor kSunriseStart { 0.98, 0.75, 0.25, 1 };
constexpr LayerColor kSunriseEnd { 0.47, 0.32, 0.84, 1 };
constexpr LayerColor kStage { 0.035, 0.04, 0.06, 1 };

const BuiltInLook kBuiltInLooks[] = {
    { "87654321-0000-4000-8000-000000000001", "Clean", CanvasBackground::sunrise, BackgroundMode::transparent,
        kSunriseStart, kSunriseEnd, 36, 32, 20, false, 0.28, 34, 14 },
    { "87654321-0000-4000-8000-000000000002", "Gradient Glow", CanvasBackground::sunrise,
        BackgroundMode::gradient, { 0.1, 0.88, 0.8, 1 }, { 0.76, 0.28, 0.94, 1 }, 32, 72, 30, false, 0.28, 34,
        14 },
    { "87654321-0000-4000-8000-000000000003", "Dark Stage", CanvasBackground::graphite, BackgroundMode::solid,
        kStage, kStage, 36, 62, 26, true, 0.62, 44, 18 },
    { "87654321-0000-4000-8000-000000000004", "Crisp Edge", CanvasBackground::sunrise,
        BackgroundMode::transparent, kSunriseStart, kSunriseEnd, 36, 14, 12, true, 0.28, 34, 14 },
};

// Fields the table does not vary get fixed values: a linear two-stop gradient, no backdrop blur,
// and an enabled solid dark shadow with no spread or sideways offset.
MacRecipe builtInRecipe(const BuiltInLook& look)
{
    MacRecipeTreatment t;
    t.background = look.background;
    t.backgroundMode = look.mode;
    t.gradientKind = GradientKind::linear;
    t.backgroundStartColor = look.start;
    t.backgroundEndColor = look.end;
    // Each call makes new random ids for the two stops, so between calls only the recipe ids
    // repeat, not the stop ids.
    t.backgroundGradientStops = { ColorStop { QUuid::createUuid(), look.start, 0 },
        ColorStop { QUuid::createUuid(), look.end, 1 } };
    t.gradientAngle = look.angle;
    t.backgroundBlur = 0;
    t.padding = look.padding;
    t.cornerRadius = look.cornerRadius;
    t.shadow.isEnabled = true;
    t.shadow.style = ShadowStyle::solid;
    t.shadow.color = { 0.04, 0.04, 0.05, 1 };
    t.shadow.opacity = look.shadowOpacity;
    t.shadow.radius = look.shadowRadius;
    t.shadow.spread = 0;
    t.shadow.offsetX = 0;
    t.shadow.offsetY = look.shadowOffsetY;
    t.shadow.gradientStops = ScreenshotShadow::defaultGradientStops();
    t.imageAdjustments = ImageAdjustments::identity();
    if (look.crisp) {
        t.imageAdjustments.contrast = 1.08;
        t.imageAdjustments.saturation = 1.04;
    }
    // The id text is parsed on each call, so a built-in recipe has the same id in every run. The
    // final true marks it built-in, which makes deleteRecipe refuse it.
    return { QUuid(QLatin1String(look.id)), QString::fromUtf8(look.name), t, true };
}

void logSaveFailure(const QString& reason)
{
    qCWarning(logEditor).noquote() << QStringLiteral("Glimplet could not save recipes: %1").arg(reason);
}

} // namespace

MacRecipeLibrary::MacRecipeLibrary(
    const std::optional<QString>& folder, UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_builtInRecipes(makeBuiltInRecipes())
    , m_defaults(&defaults)
{
    // An empty optional picks the shared data folder plus "/Glimplet"; a given folder is used as
    // it is, without that suffix.
    const QString base = folder.value_or(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Glimplet"));
    m_fileURL = base + QStringLiteral("/Recipes.json");
    if (auto text = m_defaults->string(defaultKey()))
        m_defaultRecipeID = Json::parseUuid(*text);
    // Rewrites a valid id in the standard form and drops one that is no id.
    persistDefaultRecipeID();
    // Loading runs last, after the path is set. The customRecipesChanged it emits fires before any
    // caller can have connected to this object.
    loadRecipes();
}

QString MacRecipeLibrary::defaultKey()
{
    return QStringLiteral("GlimpletDefaultMacRecipeID");
}

QList<MacRecipe> MacRecipeLibrary::makeBuiltInRecipes()
{
    QList<MacRecipe> recipes;
    for (const BuiltInLook& look : kBuiltInLooks)
        recipes.append(builtInRecipe(look));
    return recipes;
}

void MacRecipeLibrary::setDefaultRecipeID(const std::optional<QUuid>& id)
{
    m_defaultRecipeID = id;
    persistDefaultRecipeID();
    // Emits on every call, even when the id is unchanged, and does not check that a recipe with
    // this id exists.
    Q_EMIT defaultRecipeIDChanged();
}

void MacRecipeLibrary::persistDefaultRecipeID()
{
    if (m_defaultRecipeID)
        m_defaults->setString(defaultKey(), Json::uuidText(*m_defaultRecipeID));
    else
        m_defaults->remove(defaultKey());
}

void MacRecipeLibrary::setCustomRecipes(const QList<MacRecipe>& recipes)
{
    m_customRecipes = recipes;
    Q_EMIT customRecipesChanged();
}

std::optional<MacRecipe> MacRecipeLibrary::defaultRecipe() const
{
    if (!m_defaultRecipeID)
        return std::nullopt;
    // Built-in recipes are searched first, so a custom recipe sharing a built-in id is never
    // returned; an id matching no recipe gives none.
    for (const QList<MacRecipe>* list : { &m_builtInRecipes, &m_customRecipes }) {
        for (const MacRecipe& recipe : *list) {
            if (recipe.id == *m_defaultRecipeID)
                return recipe;
        }
    }
    return std::nullopt;
}

void MacRecipeLibrary::saveCurrentTreatment(const QString& name, const EditorDocument& document)
{
    const QString trimmed = name.trimmed();
    // "  Blue  " is saved as "Blue", and a name of only spaces trims to empty and saves nothing.
    // Repeated names are allowed, each with a new id.
    if (trimmed.isEmpty())
        return;
    setCustomRecipes(m_customRecipes
        + QList<MacRecipe> { { QUuid::createUuid(), trimmed, MacRecipeTreatment(document), false } });
    saveRecipes();
}

void MacRecipeLibrary::deleteRecipe(const MacRecipe& recipe)
{
    if (recipe.isBuiltIn)
        return;
    QList<MacRecipe> remaining = m_customRecipes;
    // Matches by id only, so a copy of the recipe with a different name or treatment still removes
    // the stored one.
    remaining.removeIf([&](const MacRecipe& r) { return r.id == recipe.id; });
    setCustomRecipes(remaining);
    if (m_defaultRecipeID == recipe.id)
        setDefaultRecipeID(std::nullopt);
    saveRecipes();
}

void MacRecipeLibrary::loadRecipes()
{
    QFile file(m_fileURL);
    if (!file.exists())
        return;
    // A file that cannot be used is kept, not replaced by the next save: it may hold recipes that a
    // repaired file or a newer version of the program can still read.
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(logEditor).noquote() << "Cannot read the recipes" << m_fileURL << ":" << file.errorString();
        m_keepFileAside = true;
        return;
    }
    const auto array = Json::parseArray(file.readAll());
    auto recipes = array ? ProjectJson::listFrom<MacRecipe>(*array, {})
                         : JsonResult<QList<MacRecipe>>(std::unexpected(array.error()));
    if (!recipes) {
        qCWarning(logEditor).noquote()
            << "The recipes" << m_fileURL << "are damaged:" << recipes.error().text();
        m_keepFileAside = true;
        return;
    }
    // The file cannot mark a recipe as built-in, so every loaded recipe stays deletable.
    for (MacRecipe& recipe : *recipes)
        recipe.isBuiltIn = false;
    setCustomRecipes(*recipes);
}

void MacRecipeLibrary::saveRecipes()
{
    if (auto made = FileOps::makeFolder(QFileInfo(m_fileURL).absolutePath()); !made) {
        logSaveFailure(made.error().message);
        return;
    }
    // The damaged file is moved aside at most once. If that move fails, the flag stays set and
    // nothing is written, so the file is not overwritten.
    if (m_keepFileAside && QFileInfo::exists(m_fileURL)) {
        auto aside = FileOps::keepAside(m_fileURL);
        if (!aside) {
            logSaveFailure(aside.error().message);
            return;
        }
        qCWarning(logEditor).noquote() << "Kept the damaged recipes at" << *aside;
    }
    m_keepFileAside = false;
    // Only the custom recipes are written; the built-in ones are rebuilt from the table at each
    // start.
    auto bytes = Json::encodePretty(ProjectJson::list(m_customRecipes));
    if (!bytes) {
        logSaveFailure(bytes.error().text());
        return;
    }
    if (auto written = FileOps::writeAtomically(m_fileURL, *bytes); !written)
        logSaveFailure(written.error().message);
}

} // namespace glimplet
